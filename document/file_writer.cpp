#include "document/file_writer.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

// For a write that stops part-way, typically on a full disk, the toolkit has no reason to give
// and reports its generic "Unknown error". Its other reasons name the file, and its temporary
// sibling, with forward slashes even on Windows.
QString reason_of(const QSaveFile& file) {
    QString reason = file.errorString();
    if (reason == QFile().errorString())
        return QStringLiteral("only part of the file could be written, the disk may be full");
    return reason.replace(QDir::fromNativeSeparators(file.fileName()),
                          QDir::toNativeSeparators(file.fileName()));
}

}  // namespace

std::optional<QString> write_file(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // Writing in place would cut the earlier file to nothing before the new bytes are safe.
    file.setDirectWriteFallback(false);
    const auto failure = [&] {
        return QStringLiteral("The XML could not be saved to \"%1\": %2.")
            .arg(QDir::toNativeSeparators(path), reason_of(file));
    };
    // An uncommitted QSaveFile removes its temporary file when it goes out of scope.
    if (!file.open(QIODevice::WriteOnly))
        return failure();
    if (file.write(bytes) != bytes.size())
        return failure();
    // commit() does not notice when the last buffered bytes fail to reach the disk: it renames
    // the cut file over the earlier one and reports success.
    if (!file.flush())
        return failure();
    if (!file.commit())
        return failure();
    return std::nullopt;
}
