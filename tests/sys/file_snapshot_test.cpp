/*
 * Checks a snapshot that remembers what stood under a file name and later tells whether the same
 * thing is still there. A snapshot is taken first, the directory is changed, and stillSame() then
 * compares the name with what was recorded. Contents are not enough to pass: a new inode, size,
 * modification time or change time counts as a change. A missing name is a state that can stay the
 * same, whereas a directory or FIFO never matches.
 */
#include "sys/file_snapshot.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_dir.h"

namespace {

using sys::FileSnapshot;

// A relative name, so each test needs a living TempDir before using it or the helpers below.
constexpr const char* kName = "plik.dyz";

// Replaces as many bytes as the string has and leaves the rest, so four bytes written over "abcd"
// keep the size at 4.
void overwriteInPlace(const char* bytes) {
    // Same inode: opened for writing without truncation or a new name.
    std::fstream f(kName, std::ios::in | std::ios::out | std::ios::binary);
    f.write(bytes, static_cast<std::streamsize>(std::char_traits<char>::length(bytes)));
}

void setModified(long seconds) {
    // The first entry is the access time, the second the modification time; both get whole
    // seconds.
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, kName, times, 0), 0);
}

TEST(FileSnapshotTest, TellsWhetherTheNameStillStandsForWhatItDid) {
    struct Case {
        const char* what;
        bool fileBefore;
        // Run after the snapshot is taken, with the current directory already set to the one
        // passed in.
        void (*change)(const testing_support::TempDir&);
        bool same;
    } cases[] = {
        {"a file left alone", true, [](const testing_support::TempDir&) {}, true},
        {"a file only read", true, [](const testing_support::TempDir& d) { (void)d.read(kName); }, true},
        {"bytes added", true, [](const testing_support::TempDir& d) { d.write(kName, "abcdefgh"); }, false},
        {"cut shorter", true, [](const testing_support::TempDir&) { std::filesystem::resize_file(kName, 2); },
         false},
        // Same size and inode: only the times tell, down to the nanosecond.
        {"rewritten in place, another modification time", true,
         [](const testing_support::TempDir&) {
             // Writing alone might fall within the same clock tick as the file's creation, so the
             // modification time is then set to a clearly different value.
             overwriteInPlace("ABCD");
             setModified(1'000'000'000);
         },
         false},
        {"only its modification time moved back by a nanosecond", true,
         [](const testing_support::TempDir&) {
             struct stat st {};
             ASSERT_EQ(::stat(kName, &st), 0);
             // The access time is put back as it was, so the modification time is the one moved on
             // purpose.
             timespec times[2] = {st.st_atim, st.st_mtim};
             // Subtracts one nanosecond with a borrow: 10 s and 0 ns becomes 9 s and 999,999,999
             // ns, as tv_nsec must not go below 0.
             if (times[1].tv_nsec > 0) {
                 --times[1].tv_nsec;
             } else {
                 --times[1].tv_sec;
                 times[1].tv_nsec = 999'999'999;
             }
             ASSERT_EQ(::utimensat(AT_FDCWD, kName, times, 0), 0);
         },
         false},
        {"its mode changed (change time)", true,
         [](const testing_support::TempDir&) {
             // Changing the mode leaves size, contents and modification time alone, but the system
             // updates the change time.
             std::filesystem::permissions(kName, std::filesystem::perms::owner_read);
         },
         false},
        {"another file renamed over it, same bytes", true,
         [](const testing_support::TempDir& d) {
             // The new file gets its own inode while the old one still exists, so equal bytes and
             // size cannot make it pass for the first.
             d.write("nowy.tmp", "abcd");
             std::filesystem::rename("nowy.tmp", kName);
         },
         false},
        {"removed", true, [](const testing_support::TempDir&) { std::filesystem::remove(kName); }, false},
        {"replaced by a directory", true,
         [](const testing_support::TempDir&) {
             // The name has to be free first: a directory cannot be created over a file.
             std::filesystem::remove(kName);
             std::filesystem::create_directory(kName);
         },
         false},
        {"still missing", false, [](const testing_support::TempDir&) {}, true},
        {"created meanwhile", false, [](const testing_support::TempDir& d) { d.write(kName, "abcd"); },
         false},
        {"a directory made meanwhile", false,
         [](const testing_support::TempDir&) { std::filesystem::create_directory(kName); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDir dir;
        if (c.fileBefore) dir.write(kName, "abcd");
        const FileSnapshot snapshot = FileSnapshot::take(kName);
        EXPECT_EQ(snapshot.state(),
                  c.fileBefore ? FileSnapshot::State::Regular : FileSnapshot::State::Missing);
        // Shows that an untouched name matches, in the missing state too. Without it, a snapshot
        // that never matched would pass the rows that expect a change.
        ASSERT_TRUE(snapshot.stillSame(kName));
        c.change(dir);
        EXPECT_EQ(snapshot.stillSame(kName), c.same);
    }
}

TEST(FileSnapshotTest, AnythingButARegularFileMatchesNothingAndIsNeverOpened) {
    testing_support::TempDir dir;
    std::filesystem::create_directory("katalog");
    ASSERT_EQ(::mkfifo("kolejka", 0600), 0);
    for (const char* name : {"katalog", "kolejka"}) {
        SCOPED_TRACE(name);
        // A FIFO opened for reading would wait for a writer; the snapshot returns at once.
        const FileSnapshot snapshot = FileSnapshot::take(name);
        EXPECT_EQ(snapshot.state(), FileSnapshot::State::Other);
        // Nothing was changed in between; the Other state by itself is enough to make the
        // comparison fail.
        EXPECT_FALSE(snapshot.stillSame(name));
    }
}

// The file is held open: a file made later under the name, even one given the old inode number, cannot
// pass for it.
TEST(FileSnapshotTest, TheFileIsHeldUntilReleased) {
    testing_support::TempDir dir;
    dir.write(kName, "abcd");
    FileSnapshot snapshot = FileSnapshot::take(kName);
    struct stat before {};
    // The inode number has to be read before the removal, while the name still leads to the first
    // file.
    ASSERT_EQ(::stat(kName, &before), 0);
    std::filesystem::remove(kName);
    dir.write(kName, "abcd");
    struct stat after {};
    ASSERT_EQ(::stat(kName, &after), 0);
    // A file system may hand out a freed inode number again at once. The open snapshot keeps the
    // removed file's inode in use, so the new file must get another.
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_FALSE(snapshot.stillSame(kName));

    FileSnapshot moved = std::move(snapshot);
    // The file now under the name is an ordinary one that matches a snapshot of its own, so the
    // mismatch above came from the older snapshot.
    const FileSnapshot fresh = FileSnapshot::take(kName);
    EXPECT_TRUE(fresh.stillSame(kName));
    moved.release();
    // Letting go of the file also drops what was recorded: the state becomes Other, which matches
    // nothing.
    EXPECT_EQ(moved.state(), FileSnapshot::State::Other);
    EXPECT_FALSE(moved.stillSame(kName));
}

}  // namespace
