#pragma once

#include <QString>

// Holds a file open the way another Windows program often does, sharing reading and writing but
// not deletion, so that Windows refuses to replace it until the holder lets go. Other systems
// have no such lock; there the tests that need it are skipped with the reason.
class HeldFile {
public:
    explicit HeldFile(const QString& path);
    ~HeldFile();
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    void let_go();
    bool held() const { return refusal_.isEmpty(); }
    // Why the file could not be held; empty while it is.
    const QString& refusal() const { return refusal_; }

private:
    void* handle_ = nullptr;
    QString refusal_;
};
