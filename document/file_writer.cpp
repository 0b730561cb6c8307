#include "document/file_writer.h"

#include <QSaveFile>

std::optional<QString> write_file(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // Writing in place would cut the earlier file to nothing before the new bytes are safe.
    file.setDirectWriteFallback(false);
    const auto failure = [&] {
        return QStringLiteral("The XML could not be saved to \"%1\": %2.")
            .arg(path, file.errorString());
    };
    // An uncommitted QSaveFile removes its temporary file when it goes out of scope.
    if (!file.open(QIODevice::WriteOnly))
        return failure();
    if (file.write(bytes) != bytes.size())
        return failure();
    // commit() does not notice when the last buffered bytes fail to reach the disk.
    if (!file.flush())
        return failure();
    if (!file.commit())
        return failure();
    return std::nullopt;
}
