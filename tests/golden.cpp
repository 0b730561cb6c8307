#include "golden.h"

#include <QFile>

QByteArray golden_bytes(const QString& name, const QByteArray& actual) {
    QFile file(QStringLiteral(GOLDEN_DIR "/") + name);
    if (qEnvironmentVariableIntValue("ORVANE_UPDATE_GOLDEN") == 1 &&
        file.open(QIODevice::WriteOnly)) {
        file.write(actual);
        file.close();
    }
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}
