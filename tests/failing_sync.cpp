/*
 * Stands in for the system call that syncs a file, so a test can make it fail or learn the file's
 * size at that moment. The replacement notes the size, then reports the error held in sync_error
 * or, when that is 0, passes the call on. This state is global, so two objects of one class do not
 * nest: the first destroyed ends the effect for both.
 */
#include "failing_sync.h"

#include <atomic>
#include <mutex>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <cerrno>
#endif

namespace {

std::atomic<int> sync_error{0};  // none: the system syncs

std::mutex watch_lock;
bool watching = false;
std::vector<qint64> sizes;

// The lock lets syncs come from any thread.
void note_size(qint64 size) {
    const std::lock_guard<std::mutex> lock(watch_lock);
    if (watching)
        sizes.push_back(size);
}

}  // namespace

FailingSync::FailingSync(int error) {
    sync_error = error;
}

FailingSync::~FailingSync() {
    sync_error = 0;
}

QString FailingSync::reason(int error) {
    QString words = qt_error_string(error);
    if (words.endsWith(QLatin1Char('.')))
        words.chop(1);
    return words;
}

SyncWatch::SyncWatch() {
    const std::lock_guard<std::mutex> lock(watch_lock);
    watching = true;
    sizes.clear();
}

SyncWatch::~SyncWatch() {
    const std::lock_guard<std::mutex> lock(watch_lock);
    watching = false;
}

std::vector<qint64> SyncWatch::sizes_at_sync() const {
    const std::lock_guard<std::mutex> lock(watch_lock);
    return sizes;
}

#ifdef Q_OS_WIN
namespace {
BOOL WINAPI flush_file_buffers(HANDLE file) {
    LARGE_INTEGER size;
    // -1 stands for a size that could not be read.
    note_size(GetFileSizeEx(file, &size) ? size.QuadPart : -1);
    if (const int error = sync_error) {
        SetLastError(static_cast<DWORD>(error));
        return FALSE;
    }
    static const auto system_flush = reinterpret_cast<decltype(&FlushFileBuffers)>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "FlushFileBuffers"));
    return system_flush(file);
}
}  // namespace

// The import slot through which the executable's calls reach kernel32's function; defined in the
// executable, it is taken instead of the import library's.
extern "C" {
decltype(&FlushFileBuffers) __imp_FlushFileBuffers = flush_file_buffers;
}
#else
// Defined in the executable, it comes before the C library's.
extern "C" int fdatasync(int file) {
    struct stat status;
    note_size(fstat(file, &status) == 0 ? status.st_size : -1);
    if (const int error = sync_error) {
        errno = error;
        return -1;
    }
    // Goes straight to the kernel, since calling fdatasync() here would call this function again.
    return static_cast<int>(syscall(SYS_fdatasync, file));
}
#endif
