/*
 * Attempts the mount once, in the constructor; a refusal text records failure, and its absence
 * tells the destructor to unmount.
 */
#include "small_disk.h"

#ifdef __linux__
#include <sys/mount.h>
#include <unistd.h>
#endif

SmallDisk::SmallDisk(const QString& folder) : folder_(folder.toLocal8Bit()) {
#ifdef __linux__
    if (geteuid() != 0)
        refusal_ = QStringLiteral("mounting a small tmpfs needs root");
    else if (mount("tmpfs", folder_.constData(), "tmpfs", 0, "size=64k") != 0)
        refusal_ = QStringLiteral("this machine refuses to mount a tmpfs");
#else
    refusal_ = QStringLiteral("a small tmpfs can only be mounted on Linux");
#endif
}

SmallDisk::~SmallDisk() {
#ifdef __linux__
    // MNT_DETACH takes the mount away even while something still uses it.
    if (mounted())
        umount2(folder_.constData(), MNT_DETACH);
#endif
}
