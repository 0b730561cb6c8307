#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

// The test executable itself supplies the system call that syncs a file to disk, and the
// program's code links against it, so the program has no test path. Without one of these alive,
// the call is the system's.

// While alive, every sync of a file to disk in this process fails with the error code given
// (errno's on Linux, GetLastError's on Windows), as a failing disk, a lost network share or a
// file system without a sync answers.
class FailingSync {
public:
    explicit FailingSync(int error);
    ~FailingSync();
    FailingSync(const FailingSync&) = delete;
    FailingSync& operator=(const FailingSync&) = delete;

    // The system's words for the error, without the full stop that Windows ends them with.
    static QString reason(int error);
};

// While alive, notes how many bytes the file holds each time it is synced.
class SyncWatch {
public:
    SyncWatch();
    ~SyncWatch();
    SyncWatch(const SyncWatch&) = delete;
    SyncWatch& operator=(const SyncWatch&) = delete;

    std::vector<qint64> sizes_at_sync() const;
};
