/*
 * Gives the process's peak resident memory in KiB, from the process counters on Windows and from
 * the kernel's status text elsewhere.
 */
#include "bench/peak_memory.h"

#ifdef _WIN32
// psapi.h needs the types of windows.h first.
#include <windows.h>

#include <psapi.h>
#else
#include <QByteArray>
#include <QFile>
#endif

std::int64_t peak_resident_kib() {
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return -1;
    return static_cast<std::int64_t>(counters.PeakWorkingSetSize / 1024);
#else
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // "VmHWM:    5124 kB" loses its six-character label, then its blanks, and the part before
        // the next space gives 5124.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
#endif
}
