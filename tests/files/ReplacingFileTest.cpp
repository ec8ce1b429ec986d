// SPDX-License-Identifier: GPL-3.0-or-later
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "ReplacingFile.h"
#include "TempFolder.h"

namespace zarvik {
namespace {

using Kind = FileResult::Kind;

class ReplacingFileTest : public testing::Test {
  protected:
    // The folder's names as the system has them.
    QByteArrayList Entries() const {
        QByteArrayList names;
        DIR* listing = ::opendir(folder_.Path({}).constData());
        while (const dirent* entry = ::readdir(listing)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..") names.append(name);
        }
        ::closedir(listing);
        std::sort(names.begin(), names.end());
        return names;
    }

    static bool Write(ReplacingFile& file, const QByteArray& bytes) {
        return file.device().write(bytes) == bytes.size();
    }

    test::TempFolder folder_;
};

// Guards the replacing writer: the new file takes the old one's place only on Commit(),
// with the old file's rights, and no temporary file stays behind either way.
TEST_F(ReplacingFileTest, ReplacesOnlyOnCommitAndKeepsTheRights) {
    const QByteArray path = folder_.MakeFile("target", "old", 0640);
    ASSERT_EQ(::chmod(path.constData(), 0640), 0);  // whatever the umask made of it
    {
        ReplacingFile file;
        ASSERT_TRUE(file.Open(FileName::FromBytes(path)).ok());
        ASSERT_TRUE(Write(file, "abandoned"));
    }
    EXPECT_EQ(test::TempFolder::Contents(path), "old");
    EXPECT_EQ(Entries(), QByteArrayList{"target"});

    ReplacingFile file;
    ASSERT_TRUE(file.Open(FileName::FromBytes(path)).ok());
    ASSERT_TRUE(Write(file, "new"));
    EXPECT_EQ(test::TempFolder::Contents(path), "old");
    const FileResult committed = file.Commit();
    ASSERT_TRUE(committed.ok()) << committed.reason().toStdString();
    EXPECT_EQ(test::TempFolder::Contents(path), "new");
    struct stat info {};
    ASSERT_EQ(::stat(path.constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(Entries(), QByteArrayList{"target"});
}

// Guards "only regular files are ever replaced": a named pipe there is refused, naming what
// it is, before anything is written, and stays as it was.
TEST_F(ReplacingFileTest, RefusesWhatIsNoRegularFile) {
    const QByteArray fifo = folder_.Path("fifo");
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    ReplacingFile file;
    const FileResult opened = file.Open(FileName::FromBytes(fifo));
    EXPECT_EQ(opened.kind(), Kind::NotAFile);
    EXPECT_EQ(opened.fileKind(), QStringLiteral("a named pipe (FIFO)"));
    struct stat info {};
    ASSERT_EQ(::lstat(fifo.constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(Entries(), QByteArrayList{"fifo"});
}

// Guards the reason for a file that cannot be made at all.
TEST_F(ReplacingFileTest, SaysWhyItCannotWrite) {
    ReplacingFile file;
    const FileResult opened = file.Open(FileName::FromBytes(folder_.Path("missing/target")));
    EXPECT_EQ(opened.kind(), Kind::NotFound);
    EXPECT_EQ(opened.reason(), QStringLiteral("there is no such file or folder"));
    EXPECT_TRUE(Entries().isEmpty());
}

}  // namespace
}  // namespace zarvik
