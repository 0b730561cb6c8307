#pragma once

#include <QString>

// A 64 KiB tmpfs mounted over a folder for the lifetime of the object, so that a write of more
// than that fails part-way. Only Linux, as root, can mount one; elsewhere the tests that need it
// are skipped with the reason.
class SmallDisk {
public:
    explicit SmallDisk(const QString& folder);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return refusal_.isEmpty(); }
    // Why the disk could not be mounted; empty once it is.
    const QString& refusal() const { return refusal_; }

private:
    const QByteArray folder_;
    QString refusal_;
};
