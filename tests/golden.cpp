/*
 * Reads the expected bytes of a golden test; in update mode the fresh output overwrites them
 * first, so the comparison that follows sees what was just written.
 */
#include "golden.h"

#include <QFile>

namespace {

QString golden_path(const QString& name) {
    return QStringLiteral(GOLDEN_DIR "/") + name;
}

}  // namespace

QByteArray golden_bytes(const QString& name, const QByteArray& actual) {
    if (qEnvironmentVariableIntValue("ORVANE_UPDATE_GOLDEN") == 1) {
        QFile file(golden_path(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(actual);
    }
    return golden_bytes(name);
}

QByteArray golden_bytes(const QString& name) {
    QFile file(golden_path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
