#pragma once

#include <QString>

// While alive, every sync of a file to disk in this process fails with an input/output error, as
// a failing disk or a lost network share reports it. The test executable itself supplies the
// system call that the program's code links against, so the program has no test path.
class FailingSync {
public:
    FailingSync();
    ~FailingSync();
    FailingSync(const FailingSync&) = delete;
    FailingSync& operator=(const FailingSync&) = delete;

    // The system's words for the failure it causes.
    static QString reason();
};
