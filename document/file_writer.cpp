#include "document/file_writer.h"

#include <QSaveFile>

std::optional<QString> write_file(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // Writing in place would cut the earlier file to nothing before the new bytes are safe.
    file.setDirectWriteFallback(false);
    const auto failure = [&](const QString& reason) {
        file.cancelWriting();
        return QStringLiteral("The XML could not be saved to \"%1\": %2").arg(path, reason);
    };
    if (!file.open(QIODevice::WriteOnly))
        return failure(file.errorString());
    if (file.write(bytes) != bytes.size())
        return failure(file.errorString());
    // commit() does not notice when the last buffered bytes fail to reach the disk.
    if (!file.flush())
        return failure(file.errorString());
    if (!file.commit())
        return QStringLiteral("The XML could not be saved to \"%1\": %2").arg(path, file.errorString());
    return std::nullopt;
}
