// SPDX-License-Identifier: GPL-3.0-or-later
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

// The reason that Open() gives for `path`, asked as a user who is not root where the test
// runs as root (root may write in any folder); empty when that user cannot be taken on.
QString ReasonAsUser(const QByteArray& path) {
    int pipe[2];
    if (::pipe(pipe) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        constexpr uid_t kNobody = 65534;
        if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(1);
        ReplacingFile file;
        const QByteArray reason = file.Open(FileName::FromBytes(path)).reason().toUtf8();
        const bool sent = ::write(pipe[1], reason.constData(),
                                  static_cast<size_t>(reason.size())) == reason.size();
        ::_exit(sent ? 0 : 1);
    }
    ::close(pipe[1]);
    QByteArray reason;
    char piece[512];
    for (ssize_t got = 0; (got = ::read(pipe[0], piece, sizeof piece)) > 0;)
        reason.append(piece, got);
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return QString::fromUtf8(reason);
}

// Guards the reason for a folder that takes no new file: the folder is what must change, so
// the reason names it, whether the file is new or one that is there is to be replaced.
TEST_F(ReplacingFileTest, NamesTheFolderThatTakesNoNewFile) {
    ASSERT_EQ(::chmod(folder_.Path({}).constData(), 0755), 0);
    const QByteArray closed = folder_.Path("closed");
    ASSERT_EQ(::mkdir(closed.constData(), 0555), 0);
    ASSERT_EQ(::chmod(closed.constData(), 0555), 0);
    const QString expected = QStringLiteral("permission denied to make files in the folder \"%1\"")
                                 .arg(QString::fromUtf8(closed));
    for (const QByteArray& name : {QByteArray("new.bmp"), QByteArray("there.bmp")}) {
        if (name == "there.bmp") {
            ASSERT_EQ(::chmod(closed.constData(), 0755), 0);
            folder_.MakeFile("closed/there.bmp", "old", 0666);
            ASSERT_EQ(::chmod(closed.constData(), 0555), 0);
        }
        const QString reason = ReasonAsUser(closed + '/' + name);
        if (reason.isEmpty()) GTEST_SKIP() << "cannot run as a user who is not root";
        EXPECT_EQ(reason, expected) << name.constData();
    }
    ASSERT_EQ(::chmod(closed.constData(), 0755), 0);
    EXPECT_EQ(test::TempFolder::Contents(closed + "/there.bmp"), "old");
}

}  // namespace
}  // namespace zarvik
