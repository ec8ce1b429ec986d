// SPDX-License-Identifier: GPL-3.0-or-later
// Loads and saves aimed at nodes that are no regular files.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <future>
#include <thread>

#include "PictureStore.h"
#include "QtPictures.h"
#include "SystemReason.h"
#include "TestNames.h"

namespace zarvik {
namespace {

using test::PrintTo;
using namespace std::chrono_literals;

// A bound for the harness, not a measure: far beyond any load here, and only reached by a
// load that waits for ever.
constexpr auto kHangBound = 60s;

// The kinds of node a test makes in its own folder, never the machine's own /dev.
enum class Node { Fifo, NullDevice, ZeroDevice };

// Makes the node at `path`; false where it cannot be made (devices need root).
bool MakeNode(const QByteArray& path, Node node) {
    if (node == Node::Fifo) return ::mkfifo(path.constData(), 0600) == 0;
    const unsigned minor = node == Node::NullDevice ? 3 : 5;  // as /dev/null and /dev/zero
    return ::mknod(path.constData(), S_IFCHR | 0600, makedev(1, minor)) == 0;
}

mode_t TypeOf(const QByteArray& path) {
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

class FileSafetyTest : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(store_.LoadPictureFile(Fixture("good.bmp")).ok()); }

    QByteArray Path(const QByteArray& name) const {
        return QFile::encodeName(folder_.path()) + '/' + name;
    }

    QString Fixture(const QByteArray& name) const {
        const QString path = QFile::decodeName(Path(name));
        EXPECT_TRUE(test::FromColours(test::RandomColours(8, 6, 3)).save(path, "BMP"));
        return path;
    }

    // The folder's names as the system has them (QDir drops those that are not UTF-8).
    QByteArrayList Entries() const {
        QByteArrayList names;
        DIR* folder = ::opendir(QFile::encodeName(folder_.path()).constData());
        while (const dirent* entry = ::readdir(folder)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..") names.append(name);
        }
        ::closedir(folder);
        std::sort(names.begin(), names.end());
        return names;
    }

    // Loads on another thread, so that a load that waits for ever fails the test instead of
    // stopping the run; `release` then unblocks it.
    StoreResult LoadWithinBound(const FileName& name, Streams streams,
                                const std::function<void()>& release = {}) {
        auto load = std::async(std::launch::async, [&] {
            PictureStore store;
            return store.LoadPictureFile(name, nullptr, streams);
        });
        if (load.wait_for(kHangBound) != std::future_status::ready) {
            ADD_FAILURE() << "the load did not end";
            if (release) release();
        }
        return load.get();
    }

    QTemporaryDir folder_;
    PictureStore store_;
};

struct NodeCase {
    const char* name;
    Node node;
};

class SaveOverNodeTest : public FileSafetyTest, public testing::WithParamInterface<NodeCase> {};

// Guards "only regular files are ever replaced": a save to a device or a named pipe is
// refused, naming what it is, and leaves the node as it was and no temporary file behind.
TEST_P(SaveOverNodeTest, IsRefusedAndLeavesTheNode) {
    const QByteArray path = Path("node");
    if (!MakeNode(path, GetParam().node)) GTEST_SKIP() << "cannot make the node here";
    const mode_t type = TypeOf(path);
    const QByteArrayList before = Entries();

    const StoreResult saved = store_.SavePictureFile(FileName::FromBytes(path));
    EXPECT_EQ(saved.kind(), StoreResult::Kind::NotWritable);
    EXPECT_EQ(saved.file().kind(), FileResult::Kind::NotAFile);
    EXPECT_TRUE(saved.message().contains(KindOfFile(type))) << saved.message().toStdString();
    EXPECT_EQ(TypeOf(path), type);
    EXPECT_EQ(Entries(), before);
}

class LoadNodeTest : public FileSafetyTest, public testing::WithParamInterface<NodeCase> {};

// Guards the window's LOAD: anything but a regular file is refused before it is opened, so a
// named pipe without a writer cannot freeze it.
TEST_P(LoadNodeTest, IsRefusedWithoutWaiting) {
    const QByteArray path = Path("node");
    if (!MakeNode(path, GetParam().node)) GTEST_SKIP() << "cannot make the node here";
    const StoreResult loaded = LoadWithinBound(FileName::FromBytes(path), Streams::Refuse, [&] {
        ::close(::open(path.constData(), O_WRONLY | O_NONBLOCK));
    });
    EXPECT_EQ(loaded.kind(), StoreResult::Kind::Unreadable);
    EXPECT_EQ(loaded.file().kind(), FileResult::Kind::NotAFile);
    EXPECT_TRUE(loaded.message().contains(KindOfFile(TypeOf(path))))
        << loaded.message().toStdString();
}

const auto kNodes =
    testing::Values(NodeCase{"Fifo", Node::Fifo}, NodeCase{"NullDevice", Node::NullDevice},
                    NodeCase{"ZeroDevice", Node::ZeroDevice});
INSTANTIATE_TEST_SUITE_P(Nodes, SaveOverNodeTest, kNodes, test::ByName());
INSTANTIATE_TEST_SUITE_P(Nodes, LoadNodeTest, kNodes, test::ByName());

// Guards the command line's streams: a device that never ends is refused at once from its
// first bytes, and a pipe with a writer is read whole.
TEST_F(FileSafetyTest, StreamsAreReadToABound) {
    const QByteArray zero = Path("zero");
    if (MakeNode(zero, Node::ZeroDevice)) {
        const StoreResult loaded = LoadWithinBound(FileName::FromBytes(zero), Streams::Read);
        EXPECT_EQ(loaded.kind(), StoreResult::Kind::Undecodable);
        EXPECT_TRUE(loaded.message().contains(u"not a picture")) << loaded.message().toStdString();
    }

    const QByteArray fifo = Path("fifo");
    ASSERT_TRUE(MakeNode(fifo, Node::Fifo));
    const QByteArray picture = test::ReadAll(Fixture("piped.bmp"));
    // The write end is opened before the load, so the load can never meet a pipe with no
    // writer yet; a reader of our own that never reads keeps the writer from a broken
    // pipe whatever moment the load opens and closes its end.
    const int keeper = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(keeper, 0);
    const int writeEnd = ::open(fifo.constData(), O_WRONLY);
    ASSERT_GE(writeEnd, 0);
    std::thread writer([&] {
        for (qsizetype done = 0; done < picture.size();) {
            const ssize_t put =
                ::write(writeEnd, picture.constData() + done, picture.size() - done);
            if (put <= 0) break;
            done += put;
        }
        ::close(writeEnd);
    });
    const StoreResult loaded = LoadWithinBound(FileName::FromBytes(fifo), Streams::Read);
    writer.join();
    ::close(keeper);
    EXPECT_TRUE(loaded.ok()) << loaded.message().toStdString();
}

// Guards "file names are bytes": a name that is not UTF-8 is written and read as exactly
// those bytes, and shown with the odd byte escaped.
TEST_F(FileSafetyTest, NamesAreBytes) {
    const FileName odd = FileName::FromBytes(Path("out\xfe.bmp"));
    ASSERT_TRUE(store_.SavePictureFile(odd).ok());
    EXPECT_EQ(TypeOf(odd.bytes()), S_IFREG);
    EXPECT_EQ(Entries().size(), 2);
    PictureStore reloaded;
    EXPECT_TRUE(reloaded.LoadPictureFile(odd).ok());

    const StoreResult missing = reloaded.LoadPictureFile(FileName::FromBytes(Path("in\xff.bmp")));
    EXPECT_EQ(missing.kind(), StoreResult::Kind::NotFound);
    EXPECT_TRUE(missing.message().contains(u"in\\xFF.bmp")) << missing.message().toStdString();
}

// Guards the reasons given for paths that cannot be opened or written.
TEST_F(FileSafetyTest, RefusalsNameTheRealReason) {
    ASSERT_EQ(::symlink("loop-b", Path("loop-a").constData()), 0);
    ASSERT_EQ(::symlink("loop-a", Path("loop-b").constData()), 0);
    const StoreResult loop = store_.LoadPictureFile(FileName::FromBytes(Path("loop-a")));
    EXPECT_EQ(loop.kind(), StoreResult::Kind::Unreadable);
    EXPECT_EQ(loop.file().error(), ELOOP);
    EXPECT_TRUE(loop.message().contains(SystemReason(ELOOP))) << loop.message().toStdString();

    const StoreResult tooLong =
        store_.SavePictureFile(FileName::FromBytes(Path(QByteArray(300, 'n'))));
    EXPECT_EQ(tooLong.kind(), StoreResult::Kind::NotWritable);
    EXPECT_EQ(tooLong.file().error(), ENAMETOOLONG);
    EXPECT_TRUE(tooLong.message().contains(u"the name is too long"))
        << tooLong.message().toStdString();

    // A name that ends in "/" after a file's name, to load and to save.
    const QString picture = Fixture("picture.bmp");
    for (const StoreResult& slash :
         {store_.LoadPictureFile(FileName::FromBytes(Path("picture.bmp/"))),
          store_.SavePictureFile(FileName::FromBytes(Path("picture.bmp/")))}) {
        EXPECT_EQ(slash.file().kind(), FileResult::Kind::EndsInSlash);
        EXPECT_TRUE(
            slash.message().contains(u"the name ends in \"/\", as only a folder's name does"))
            << slash.message().toStdString();
    }

    // A link to a regular file: the file is replaced, the link stays.
    const QString target = Fixture("target.bmp");
    ASSERT_EQ(::symlink("target.bmp", Path("link.bmp").constData()), 0);
    ASSERT_TRUE(store_.SavePictureFile(FileName::FromBytes(Path("link.bmp"))).ok());
    EXPECT_EQ(TypeOf(Path("link.bmp")), S_IFLNK);
    EXPECT_EQ(Entries().size(), 6);  // good, two loop links, picture, target, link: no more
}

// Guards the store's messages: a failed save gives the system's reason in its own words.
TEST(StoreResultTest, CannotWriteGivesTheSystemsWords) {
    for (const int error : {ENOSPC, EDQUOT, EROFS, EACCES, EPERM, EIO, ENAMETOOLONG}) {
        const StoreResult result = StoreResult::CannotWrite(QStringLiteral("x.bmp"), error);
        EXPECT_TRUE(result.message().contains(SystemReason(error))) << error;
    }
}

}  // namespace
}  // namespace zarvik
