#include "document/file_writer.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#include <cerrno>
#endif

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

// Some FUSE and virtual machines' shared folders, and virtual drives on Windows, have no sync
// and say so; the bytes are then as safe as that file system makes them.
bool is_without_sync(int error) {
#ifdef Q_OS_WIN
    return error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED;
#else
    return error == EINVAL || error == ENOTSUP || error == EOPNOTSUPP;
#endif
}

// Network shares, quotas and failing disks often report a lost write only here; commit() syncs
// too but ignores the answer. Gives back the system's reason when the disk does not confirm.
std::optional<QString> sync_to_disk(QSaveFile& file) {
#ifdef Q_OS_WIN
    if (FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()))))
        return std::nullopt;
    const int error = static_cast<int>(GetLastError());
#else
    if (fdatasync(file.handle()) == 0)
        return std::nullopt;
    const int error = errno;
#endif
    if (is_without_sync(error))
        return std::nullopt;
    return qt_error_string(error);
}

}  // namespace

std::optional<QString> write_file(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // Writing in place would cut the earlier file to nothing before the new bytes are safe.
    file.setDirectWriteFallback(false);
    const auto failure = [&](QString reason) {
        // Windows' reasons are sentences with their own full stop.
        if (reason.endsWith(QLatin1Char('.')))
            reason.chop(1);
        return QStringLiteral("The XML could not be saved to \"%1\": %2.")
            .arg(QDir::toNativeSeparators(path), reason);
    };
    // An uncommitted QSaveFile removes its temporary file when it goes out of scope.
    if (!file.open(QIODevice::WriteOnly))
        return failure(reason_of(file));
    if (file.write(bytes) != bytes.size())
        return failure(reason_of(file));
    // commit() does not notice when the last buffered bytes fail to reach the disk: it renames
    // the cut file over the earlier one and reports success.
    if (!file.flush())
        return failure(reason_of(file));
    if (const std::optional<QString> reason = sync_to_disk(file))
        return failure(*reason);
    if (!file.commit())
        return failure(reason_of(file));
    return std::nullopt;
}
