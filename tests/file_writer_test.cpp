/*
 * Tests write_file(), which returns nothing when it has saved and the message for the user when it
 * has not. The failure tests put a file in a temporary folder, make the save fail and then check
 * the message, the earlier bytes and the list of entries, so a damaged file or a leftover shows
 * up. HeldFile, SmallDisk and FailingSync bring about failures that ordinary paths cannot. Files
 * are prepared and read back mostly through QFile, apart from the code under test.
 */
#include "document/file_writer.h"
#include "failing_sync.h"
#include "held_file.h"
#include "qt_printers.h"
#include "small_disk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#endif

namespace {

// A file that cannot be opened gives a text of its own, so it is not taken for an empty one.
QByteArray read_all(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The file is flushed and closed when the QFile goes out of scope. A failed assertion returns from
// this helper alone; the test is marked as failed but runs on.
void write_plain(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// On Windows the path is spelt with backslashes, as the user knows it, in the toolkit's reason too.
void expect_native_spelling(const QString& failure, const QString& path) {
    EXPECT_TRUE(failure.contains(QDir::toNativeSeparators(path))) << failure.toStdString();
    // Where both spellings are the same, as on Linux, this check would contradict the one above
    // and is left out.
    if (QDir::toNativeSeparators(path) != path)
        EXPECT_FALSE(failure.contains(path)) << failure.toStdString();
}

// Hidden entries are listed too, so a temporary file whose name starts with a dot is noticed.
// Sorting makes the list comparable with a fixed one.
QStringList entries(const QString& folder) {
    QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

TEST(FileWriter, CreatesAndReplacesWholeFiles) {
    QTemporaryDir folder;
    const QString path = folder.filePath("EXPER_Ana_Smith.xml");
    EXPECT_EQ(write_file(path, "first version, rather long\n"), std::nullopt);
    EXPECT_EQ(read_all(path), "first version, rather long\n");
    // 6 bytes over 27: the end of the longer first version must not remain behind the new text.
    EXPECT_EQ(write_file(path, "short\n"), std::nullopt);
    EXPECT_EQ(read_all(path), "short\n");
    // The name is used as given, with no extension added.
    const QString no_extension = folder.filePath("chosen name");
    EXPECT_EQ(write_file(no_extension, "x"), std::nullopt);
    // Sorting goes by character code, so the capital E comes before the small c.
    EXPECT_EQ(entries(folder.path()), QStringList({"EXPER_Ana_Smith.xml", "chosen name"}));
}

TEST(FileWriter, BytesAreWrittenUntranslated) {
    QTemporaryDir folder;
    const QString path = folder.filePath("bytes.xml");
    // The length of 10 counts the nine bytes of the text and the literal's closing zero, so a zero
    // byte is compared as well. Both "\n" and "\r\n" occur, because a file opened in text mode on
    // Windows would change line ends.
    const QByteArray bytes("a\nb\r\nc\xC3\xA9\n", 10);
    ASSERT_EQ(write_file(path, bytes), std::nullopt);
    EXPECT_EQ(read_all(path), bytes);
}

TEST(FileWriter, NamesAndFoldersInAnyScript) {
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Документы")));
    const QString path = folder.filePath(QStringLiteral("Документы/Zoë Durand.xml"));
    ASSERT_EQ(write_file(path, "first\n"), std::nullopt);
    // Saved a second time so that replacing a file, and not only creating one, meets these names.
    ASSERT_EQ(write_file(path, "second\n"), std::nullopt);
    EXPECT_EQ(read_all(path), "second\n");
    EXPECT_EQ(entries(folder.filePath(QStringLiteral("Документы"))),
              QStringList{QStringLiteral("Zoë Durand.xml")});
}

TEST(FileWriter, FileHeldOpenElsewhereIsKeptAndSavesOnceLetGo) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("EXPER_Ana_Smith.xml"));
    write_plain(path, "old content");
    HeldFile holder(path);
    // Without the hold there is nothing to test, so the test is skipped with the reason.
    if (!holder.held())
        GTEST_SKIP() << qPrintable(holder.refusal());

    const std::optional<QString> failure = write_file(path, "new content");
    ASSERT_TRUE(failure.has_value());
    // Only the start is fixed; what follows the colon is the reason, which is not compared here.
    EXPECT_TRUE(failure->startsWith(QStringLiteral("The XML could not be saved to \"%1\": ")
                                        .arg(QDir::toNativeSeparators(path))))
        << failure->toStdString();
    expect_native_spelling(*failure, path);
    EXPECT_EQ(read_all(path), "old content");
    EXPECT_EQ(entries(folder.path()), QStringList{QStringLiteral("EXPER_Ana_Smith.xml")});

    // The same path must save at once after the release, so the failed attempt may leave nothing
    // that blocks the next.
    holder.let_go();
    EXPECT_EQ(write_file(path, "new content"), std::nullopt);
    EXPECT_EQ(read_all(path), "new content");
}

TEST(FileWriter, ReadOnlyFileIsKept) {
#ifndef Q_OS_WIN
    // The macro returns from the test, so the rest is compiled on other systems but not run.
    GTEST_SKIP() << "only Windows refuses to replace a read-only file in a writable folder";
#endif
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("EXPER_Ana_Smith.xml"));
    write_plain(path, "old content");
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadUser));

    const std::optional<QString> failure = write_file(path, "new content");
    ASSERT_TRUE(failure.has_value());
    expect_native_spelling(*failure, path);
    EXPECT_EQ(read_all(path), "old content");
    EXPECT_EQ(entries(folder.path()), QStringList{QStringLiteral("EXPER_Ana_Smith.xml")});
    // Lets the folder be removed.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The name becomes the end of the test's name, where GoogleTest accepts only letters, digits and
// underscores and wants each to be unique.
struct FailureCase {
    const char* name;
    const char* target;  // below the folder; "plain" is a regular file, "folder" a directory
};

class FailedSave : public testing::TestWithParam<FailureCase> {};

TEST_P(FailedSave, ReportsTheFileAndLeavesNothingBehind) {
    QTemporaryDir folder;
    write_plain(folder.filePath("plain"), "old content");
    ASSERT_TRUE(QDir(folder.path()).mkdir("folder"));
    const QString path = folder.filePath(GetParam().target);

    const std::optional<QString> failure = write_file(path, "new content");
    ASSERT_TRUE(failure.has_value());
    expect_native_spelling(*failure, path);
    // Also covers the case that uses this regular file as if it were a folder.
    EXPECT_EQ(read_all(folder.filePath("plain")), "old content");
    // "missing" is not in the list: a failed save must not create the parent folder.
    EXPECT_EQ(entries(folder.path()), QStringList({"folder", "plain"}));
    // When the target is the folder itself, a temporary file could have been left inside it.
    EXPECT_TRUE(entries(folder.filePath("folder")).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Targets, FailedSave,
    testing::Values(FailureCase{"target_is_a_directory", "folder"},
                    FailureCase{"parent_is_a_regular_file", "plain/EXPER_Ana_Smith.xml"},
                    FailureCase{"parent_is_missing", "missing/EXPER_Ana_Smith.xml"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

struct FullDiskCase {
    const char* name;
    int filler_bytes;  // taken from the 64 KiB disk besides the earlier 40 KiB file
    int new_bytes;
};

// A small file system that fills up while the new file is being written.
class FullDisk : public testing::TestWithParam<FullDiskCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        disk_ = std::make_unique<SmallDisk>(folder_.path());
        // Skipping in SetUp() keeps the test body from running, while TearDown() still does.
        if (!disk_->mounted())
            GTEST_SKIP() << qPrintable(disk_->refusal());
    }
    // The disk goes before the folder it was made on. The members are declared in the order that
    // would give the same sequence on destruction.
    void TearDown() override { disk_.reset(); }
    QString path(const char* name) const { return folder_.filePath(name); }

    QTemporaryDir folder_;
    std::unique_ptr<SmallDisk> disk_;
};

TEST_P(FullDisk, FailedWriteKeepsTheEarlierFileAndSaysWhy) {
    const QString target = path("EXPER_Ana_Smith.xml");
    const QByteArray earlier(40 * 1024, 'e');
    ASSERT_EQ(write_file(target, earlier), std::nullopt);
    // Written after the earlier file, so that the save under test is the first to run out of room.
    write_plain(path("filler"), QByteArray(GetParam().filler_bytes, 'f'));

    EXPECT_EQ(write_file(target, QByteArray(GetParam().new_bytes, 'n')),
              QStringLiteral("The XML could not be saved to \"%1\": only part of the file could "
                             "be written, the disk may be full.")
                  .arg(QDir::toNativeSeparators(target)));
    // The earlier file must survive byte for byte although the new one was begun.
    EXPECT_EQ(read_all(target), earlier);
    EXPECT_EQ(entries(folder_.path()), QStringList({"EXPER_Ana_Smith.xml", "filler"}));

    // Once there is room again, a new file saves.
    ASSERT_TRUE(QFile::remove(path("filler")));
    EXPECT_EQ(write_file(target, "fits"), std::nullopt);
    EXPECT_EQ(read_all(target), "fits");
}

// 64 KiB are 65536 bytes, and the earlier file takes 40960, which leaves at most 24576. The first
// case needs 204800 and fails without a filler. In the second, 13000 bytes of filler leave at most
// 11576, fewer than the 12288 of the new file.
INSTANTIATE_TEST_SUITE_P(
    Sizes, FullDisk,
    testing::Values(FullDiskCase{"write_stops_part_way", 0, 200 * 1024},
                    // Small enough to wait in the write buffer until the file is flushed.
                    FullDiskCase{"last_buffered_bytes_do_not_fit", 13000, 12 * 1024}),
    [](const testing::TestParamInfo<FullDiskCase>& info) { return info.param.name; });

// The sync that confirms the bytes comes after the last of them has left the write buffer; for a
// small file, all of them are still there until it is flushed.
TEST(FileWriter, FileHoldsTheWholeDocumentWhenSynced) {
    QTemporaryDir folder;
    const QByteArray document("<?xml version=\"1.0\"?>\n<experimentalist/>\n");
    // Has to exist before the save, as sizes are noted only while it is alive.
    const SyncWatch watch;
    ASSERT_EQ(write_file(folder.filePath("EXPER_Ana_Smith.xml"), document), std::nullopt);
    const std::vector<qint64> sizes = watch.sizes_at_sync();
    // With no sync at all, the comparison below would set two empty lists against each other and
    // pass.
    ASSERT_FALSE(sizes.empty());
    // Any number of syncs is accepted, but each must have seen the full size.
    EXPECT_EQ(sizes, std::vector<qint64>(sizes.size(), document.size()));
}

struct SyncCase {
    const char* name;
    int error;  // the system's answer to the sync
    bool saved;
};

// A file system without a sync says so, and the save goes on; a disk that takes the bytes but
// does not confirm them, as a failing disk, a full quota or a lost network share may answer only
// when the file is synced, fails the save.
const SyncCase sync_cases[] = {
#ifdef Q_OS_WIN
    {"invalid_function", ERROR_INVALID_FUNCTION, true},
    {"not_supported", ERROR_NOT_SUPPORTED, true},
    {"device_error", ERROR_IO_DEVICE, false},
    {"disk_full", ERROR_DISK_FULL, false},
    {"handle_disk_full", ERROR_HANDLE_DISK_FULL, false},
    {"network_name_deleted", ERROR_NETNAME_DELETED, false},
#else
    {"invalid", EINVAL, true},
    {"not_supported", ENOTSUP, true},
#if EOPNOTSUPP != ENOTSUP
    {"operation_not_supported", EOPNOTSUPP, true},
#endif
    {"input_output_error", EIO, false},
    {"no_space", ENOSPC, false},
    {"quota_exceeded", EDQUOT, false},
#endif
};

class SyncAnswer : public testing::TestWithParam<SyncCase> {};

TEST_P(SyncAnswer, SavesOrKeepsTheEarlierFileAndSaysWhy) {
    QTemporaryDir folder;
    const QString path = folder.filePath("EXPER_Ana_Smith.xml");
    write_plain(path, "old content");
    std::optional<QString> failure;
    {
        // Lives for this one save, so neither the preparation above nor the reading below meets
        // the error.
        const FailingSync failing_sync(GetParam().error);
        failure = write_file(path, "new content");
    }
    if (GetParam().saved) {
        EXPECT_EQ(failure, std::nullopt);
        EXPECT_EQ(read_all(path), "new content");
    } else {
        // The reason comes from the system's own words, so the expected text follows the machine's
        // language. FailingSync::reason() drops a closing full stop because the message adds one.
        const QString expected =
            QStringLiteral("The XML could not be saved to \"%1\": %2.")
                .arg(QDir::toNativeSeparators(path), FailingSync::reason(GetParam().error));
        EXPECT_EQ(failure, expected);
        EXPECT_EQ(read_all(path), "old content");
    }
    // Holds for both outcomes: a save that went on after an unsupported sync must not leave a
    // temporary file either.
    EXPECT_EQ(entries(folder.path()), QStringList{"EXPER_Ana_Smith.xml"});
}

INSTANTIATE_TEST_SUITE_P(Answers, SyncAnswer, testing::ValuesIn(sync_cases),
                         [](const testing::TestParamInfo<SyncCase>& info) {
                             // Ends the test's name with the answer, as in "disk_full" on Windows
                             // or "no_space" elsewhere.
                             return info.param.name;
                         });

}  // namespace
