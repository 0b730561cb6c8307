#include "failing_sync.h"

#include <atomic>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <sys/syscall.h>
#include <unistd.h>
#include <cerrno>
#endif

namespace {
std::atomic<bool> sync_fails{false};
}

FailingSync::FailingSync() {
    sync_fails = true;
}

FailingSync::~FailingSync() {
    sync_fails = false;
}

#ifdef Q_OS_WIN
namespace {
BOOL WINAPI flush_file_buffers(HANDLE file) {
    if (sync_fails) {
        SetLastError(ERROR_IO_DEVICE);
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

QString FailingSync::reason() {
    return qt_error_string(ERROR_IO_DEVICE);
}
#else
// Defined in the executable, it comes before the C library's.
extern "C" int fdatasync(int file) {
    if (sync_fails) {
        errno = EIO;
        return -1;
    }
    return static_cast<int>(syscall(SYS_fdatasync, file));
}

QString FailingSync::reason() {
    return qt_error_string(EIO);
}
#endif
