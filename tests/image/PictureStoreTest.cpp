// SPDX-License-Identifier: GPL-3.0-or-later
// The picture store's load, save, backup and restore.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <csignal>
#include <optional>
#include <string>

#include "BmpBytes.h"
#include "BmpWriter.h"
#include "PictureStore.h"
#include "QtPictures.h"
#include "TestNames.h"

namespace zarvik {
namespace {

using test::Grid;
using test::PrintTo;

bool RunningAsRoot() { return geteuid() == 0; }

class PictureStoreTest : public testing::Test {
  protected:
    // Folders locked by a test must open again for the temporary folder to go.
    void TearDown() override {
        QDirIterator folders(dir_.path(), QDir::Dirs | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
        while (folders.hasNext()) {
            QFile(folders.next())
                .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                QFileDevice::ExeOwner);
        }
    }

    QString Path(const QString& name) const { return dir_.filePath(name); }

    // A picture file made without the store, in the format its name asks for.
    QString Fixture(const Grid& colours, const QString& name) const {
        QString path = Path(name);
        EXPECT_TRUE(QImageWriter(path).write(
            test::FromColours(colours).convertToFormat(QImage::Format_RGB32)));
        return path;
    }

    void Load(const QString& path) {
        const StoreResult result = store_.LoadPictureFile(path);
        ASSERT_TRUE(result.ok()) << result.message().toStdString();
    }

    Grid Working() const {
        Grid grid(static_cast<std::size_t>(store_.H()));
        for (int y = 0; y < store_.H(); ++y) {
            for (int x = 0; x < store_.W(); ++x) {
                grid[static_cast<std::size_t>(y)].push_back(store_.ReadPixel(x, y));
            }
        }
        return grid;
    }

    QTemporaryDir dir_;
    PictureStore store_;
};

// Guards the start state: no picture, and every operation but loading is harmless.
TEST_F(PictureStoreTest, StartsEmpty) {
    EXPECT_EQ(store_.state(), PictureStore::State::Empty);
    EXPECT_EQ(store_.W(), 0);
    EXPECT_EQ(store_.H(), 0);
    EXPECT_EQ(store_.ReadPixel(0, 0), kNoColour);
    store_.WritePixel(0, 0, 1);
    store_.RestoreBackup();
    EXPECT_TRUE(store_.raster().empty());
    const StoreResult saved = store_.SavePictureFile(Path(QStringLiteral("nothing.bmp")));
    EXPECT_EQ(saved.kind(), StoreResult::Kind::NoPicture);
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("nothing.bmp"))));
    EXPECT_EQ(store_.state(), PictureStore::State::Empty);
}

// Guards step 2 and 3 of a load: both views take the picture, W and H are its size.
TEST_F(PictureStoreTest, LoadFillsBothPictures) {
    const Grid colours = test::RandomColours(7, 4, 1);
    Load(Fixture(colours, QStringLiteral("a.png")));
    EXPECT_EQ(store_.state(), PictureStore::State::Loaded);
    EXPECT_EQ(store_.W(), 7);
    EXPECT_EQ(store_.H(), 4);
    EXPECT_EQ(Working(), colours);
    EXPECT_EQ(test::Colours(store_.backup()), colours);
    EXPECT_EQ(store_.picture().size(), QSize(7, 4));
}

// Guards ReadPixel and WritePixel at the edges and with the extreme values.
TEST_F(PictureStoreTest, ReadsAndWritesSinglePixels) {
    Load(Fixture(test::RandomColours(3, 2, 2), QStringLiteral("a.png")));
    const Grid before = Working();
    for (const auto& [x, y] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 2}}) {
        EXPECT_EQ(store_.ReadPixel(x, y), kNoColour) << x << "," << y;
        store_.WritePixel(x, y, 0x123456);
    }
    EXPECT_EQ(Working(), before);
    EXPECT_EQ(store_.state(), PictureStore::State::Loaded);

    for (const ColourValue v : {0, 1, 0xFFFFFF}) {
        store_.WritePixel(2, 1, v);
        EXPECT_EQ(store_.ReadPixel(2, 1), v);
    }
    store_.WritePixel(0, 1, 7);
    store_.WritePixel(0, 1, 9);
    EXPECT_EQ(store_.ReadPixel(0, 1), 9);
    EXPECT_EQ(store_.ReadPixel(0, 0), before[0][0]);
    EXPECT_TRUE(test::TopBytesOpaque(store_.picture()));
}

// Guards the backup: writes never reach it, and a restore brings back the loaded picture.
TEST_F(PictureStoreTest, RestoreUndoesEveryWrite) {
    const Grid colours = test::RandomColours(4, 3, 3);
    Load(Fixture(colours, QStringLiteral("a.png")));
    store_.RestoreBackup();
    EXPECT_EQ(Working(), colours);
    EXPECT_EQ(store_.state(), PictureStore::State::Loaded);

    store_.WritePixel(1, 1, colours[1][1] ^ 1);
    Raster raster = store_.raster();
    raster.WritePixel(3, 2, colours[2][3] ^ 0x800000);
    EXPECT_EQ(store_.state(), PictureStore::State::Changed);
    EXPECT_EQ(test::Colours(store_.backup()), colours);

    store_.RestoreBackup();
    EXPECT_EQ(Working(), colours);
    EXPECT_EQ(store_.state(), PictureStore::State::Loaded);
    EXPECT_EQ(store_.W(), 4);
    EXPECT_EQ(store_.H(), 3);
    store_.WritePixel(0, 0, colours[0][0] ^ 2);  // and it can be written again
    EXPECT_EQ(test::Colours(store_.backup()), colours);
}

// Guards the copy a restore makes ahead of the next write: each write after a restore meets
// the picture as loaded in memory of its own, however often they alternate, and a load
// between a restore and a write drops that copy for the new picture.
TEST_F(PictureStoreTest, EachWriteAfterARestoreMeetsTheLoadedPicture) {
    const Grid colours = test::RandomColours(5, 4, 7);
    Load(Fixture(colours, QStringLiteral("a.png")));
    for (int round = 0; round < 3; ++round) {
        store_.RestoreBackup();
        EXPECT_EQ(store_.picture().constBits(), store_.backup().constBits());
        Raster raster = store_.raster();
        EXPECT_NE(store_.picture().constBits(), store_.backup().constBits());
        EXPECT_EQ(Working(), colours) << round;
        raster.WritePixel(round, 1, colours[1][round] ^ 0x010101);
        EXPECT_EQ(store_.ReadPixel(round, 1), colours[1][round] ^ 0x010101);
        EXPECT_EQ(test::Colours(store_.backup()), colours);
    }
    store_.RestoreBackup();
    const Grid other = test::RandomColours(5, 4, 8);
    Load(Fixture(other, QStringLiteral("b.png")));
    store_.WritePixel(0, 0, other[0][0] ^ 1);
    store_.RestoreBackup();
    store_.WritePixel(1, 0, other[0][1] ^ 1);
    Grid expected = other;
    expected[0][1] ^= 1;
    EXPECT_EQ(Working(), expected);
    EXPECT_EQ(test::Colours(store_.backup()), other);
}

// Guards the engine's view: it is the working picture's memory, not a copy per command.
TEST_F(PictureStoreTest, RasterIsTheWorkingPicturesMemory) {
    Load(Fixture(test::RandomColours(5, 5, 4), QStringLiteral("a.png")));
    Raster first = store_.raster();
    first.WritePixel(4, 4, 0xABCDEF);
    EXPECT_EQ(store_.ReadPixel(4, 4), 0xABCDEF);
    store_.WritePixel(0, 0, 0x010203);
    EXPECT_EQ(first.ReadPixel(0, 0), 0x010203);
    const Raster second = store_.raster();
    EXPECT_EQ(second.row(0), first.row(0));
    EXPECT_EQ(second.width(), 5);
    EXPECT_EQ(second.height(), 5);
}

// Guards the memory the two pictures share after a load: a read leaves it shared, and the
// first write gives the working picture memory of its own, so the backup never sees it.
TEST_F(PictureStoreTest, WritesNeverReachTheSharedBackup) {
    const Grid colours = {{1, 2}, {3, 4}};
    Load(Fixture(colours, QStringLiteral("shared.png")));
    EXPECT_EQ(store_.readOnlyRaster().ReadPixel(1, 1), 4);
    EXPECT_EQ(store_.picture().constBits(), store_.backup().constBits());
    store_.raster().WritePixel(1, 1, 0xFFFFFF);
    EXPECT_NE(store_.picture().constBits(), store_.backup().constBits());
    EXPECT_EQ(Working(), (Grid{{1, 2}, {3, 0xFFFFFF}}));
    EXPECT_EQ(test::Colours(store_.backup()), colours);
    EXPECT_TRUE(test::TopBytesOpaque(store_.picture()));
}

// Guards the command line's way: without a backup the first write copies nothing, and a
// restore has nothing to bring back.
TEST_F(PictureStoreTest, WithoutABackupWritesInPlace) {
    Load(Fixture({{5, 6}}, QStringLiteral("alone.png")));
    store_.DropBackup();
    const uchar* memory = store_.picture().constBits();
    store_.raster().WritePixel(0, 0, 7);
    EXPECT_EQ(store_.picture().constBits(), memory);
    store_.RestoreBackup();
    EXPECT_EQ(Working(), (Grid{{7, 6}}));
}

// Guards a load over a changed picture: the writes go, and the backup is the new picture.
TEST_F(PictureStoreTest, LoadDropsEarlierWrites) {
    const Grid first = test::RandomColours(6, 2, 5);
    const Grid second = test::RandomColours(2, 6, 6);
    Load(Fixture(first, QStringLiteral("first.png")));
    store_.WritePixel(0, 0, first[0][0] ^ 1);
    Load(Fixture(first, QStringLiteral("again.png")));
    EXPECT_EQ(Working(), first);
    EXPECT_EQ(store_.state(), PictureStore::State::Loaded);

    store_.WritePixel(1, 1, first[1][1] ^ 1);
    Load(Fixture(second, QStringLiteral("second.png")));
    store_.RestoreBackup();
    EXPECT_EQ(store_.W(), 2);
    EXPECT_EQ(store_.H(), 6);
    EXPECT_EQ(Working(), second);
}

class PictureStoreRoundTripTest : public PictureStoreTest,
                                  public testing::WithParamInterface<int> {};

// Guards the hidden bits' survival: save then load gives W, H and every ColourValue back,
// for every row padding; the save itself changes nothing in the store.
TEST_P(PictureStoreRoundTripTest, SaveThenLoadGivesEveryPixelBack) {
    const int width = GetParam();
    const Grid loaded = test::RandomColours(width, 3, static_cast<unsigned>(width));
    const Grid written = test::RandomColours(width, 3, static_cast<unsigned>(width) + 100);
    Load(Fixture(loaded, QStringLiteral("loaded.png")));
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < width; ++x) {
            store_.WritePixel(x, y,
                              written[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]);
        }
    }
    const QString saved = Path(QStringLiteral("saved.bmp"));
    ASSERT_TRUE(store_.SavePictureFile(saved).ok());
    EXPECT_EQ(QFile(saved).size(), BmpWriter::FileSize(width, 3));
    EXPECT_EQ(Working(), written);
    EXPECT_EQ(test::Colours(store_.backup()), loaded);

    PictureStore reloaded;
    ASSERT_TRUE(reloaded.LoadPictureFile(saved).ok());
    EXPECT_EQ(reloaded.W(), width);
    EXPECT_EQ(reloaded.H(), 3);
    EXPECT_EQ(test::Colours(reloaded.picture()), written);
}

INSTANTIATE_TEST_SUITE_P(Widths, PictureStoreRoundTripTest, testing::Values(1, 2, 3, 4, 5));

struct AlteredFileCase {
    const char* name;
    // Changes the saved file behind the store's back, as a failing disk or another program.
    void (*alter)(const QString& path);
    const char* found;  // what the message says was found
};

class PictureStoreCheckTest : public PictureStoreTest,
                              public testing::WithParamInterface<AlteredFileCase> {};

// Guards the check after saving: a file that is not exactly what was written is reported,
// naming the file and what differs; the file as written passes.
TEST_P(PictureStoreCheckTest, ReportsAFileChangedAfterSaving) {
    Load(Fixture(test::RandomColours(5, 3, 11), QStringLiteral("in.png")));
    store_.WritePixel(4, 2, 0x0A0B0C);
    const QString path = Path(QStringLiteral("saved.bmp"));
    ASSERT_TRUE(store_.SavePictureFile(path).ok());
    const StoreResult untouched = store_.CheckSavedFile(path);
    EXPECT_TRUE(untouched.ok()) << untouched.message().toStdString();

    GetParam().alter(path);
    const StoreResult checked = store_.CheckSavedFile(path);
    EXPECT_EQ(checked.kind(), StoreResult::Kind::NotVerified);
    EXPECT_TRUE(checked.message().contains(QDir::toNativeSeparators(path)));
    EXPECT_TRUE(checked.message().contains(QLatin1String(GetParam().found)))
        << checked.message().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Alterations, PictureStoreCheckTest,
    testing::Values(AlteredFileCase{"OnePixelBitFlipped",
                                    [](const QString& path) {
                                        QByteArray bytes = test::ReadAll(path);
                                        bytes[54 + 7] = static_cast<char>(bytes[54 + 7] ^ 1);
                                        test::WriteAll(path, bytes);
                                    },
                                    "other bytes from byte 61 on"},
                    AlteredFileCase{"CutShort", [](const QString& path) { QFile(path).resize(60); },
                                    "60 bytes where 102 were written"},
                    AlteredFileCase{"HeaderChanged",
                                    [](const QString& path) {
                                        QByteArray bytes = test::ReadAll(path);
                                        bytes[28] = 32;
                                        test::WriteAll(path, bytes);
                                    },
                                    "other bytes from byte 28 on"},
                    AlteredFileCase{"Removed", [](const QString& path) { QFile::remove(path); },
                                    "it cannot be opened"}),
    test::ByName());

// Guards "BMP whatever the extension": the name does not choose the format.
TEST_F(PictureStoreTest, SavesBmpDataUnderAnyName) {
    const Grid colours = test::RandomColours(3, 2, 8);
    Load(Fixture(colours, QStringLiteral("a.png")));
    const QString path = Path(QStringLiteral("looks-like.png"));
    ASSERT_TRUE(store_.SavePictureFile(path).ok());
    EXPECT_TRUE(test::ReadAll(path).startsWith("BM"));
    Load(path);
    EXPECT_EQ(Working(), colours);
}

// Guards the file that leaves the program: a picture loaded through a colour table is saved
// with 24 bits per pixel and no table, and its colours come back.
TEST_F(PictureStoreTest, SavesAColourTablePictureAsPlain24Bits) {
    test::BmpBytes eightBits;
    eightBits.width = 3;
    eightBits.height = 1;
    eightBits.bitsPerPixel = 8;
    eightBits.palette = {qRgb(0x10, 0x20, 0x30), qRgb(0xFF, 0, 0)};
    eightBits.pixels = QByteArray::fromHex("01000100");
    const QString source = Path(QStringLiteral("table.bmp"));
    ASSERT_TRUE(test::WriteAll(source, eightBits.bytes()));
    Load(source);
    const Grid colours = {{0x0000FF, 0x302010, 0x0000FF}};
    EXPECT_EQ(Working(), colours);

    const QString saved = Path(QStringLiteral("plain.bmp"));
    ASSERT_TRUE(store_.SavePictureFile(saved).ok());
    const QByteArray file = test::ReadAll(saved);
    ASSERT_EQ(file.size(), 54 + 12);
    EXPECT_EQ(qFromLittleEndian<quint32>(file.constData() + 10), 54u);  // no table before pixels
    EXPECT_EQ(qFromLittleEndian<quint16>(file.constData() + 28), 24u);
    EXPECT_EQ(qFromLittleEndian<quint32>(file.constData() + 46), 0u);
    Load(saved);
    EXPECT_EQ(Working(), colours);
}

// What a store looks like from outside, to show that a failure changed nothing.
struct Snapshot {
    int width;
    int height;
    Grid working;
    Grid backup;
    PictureStore::State state;
    QSize pictureSize;
    bool operator==(const Snapshot&) const = default;
};

struct LoadFailureCase {
    const char* name;
    // Makes the file (or not) in `dir` and gives the path to load.
    QString (*prepare)(const QDir& dir);
    StoreResult::Kind kind;
};

class PictureStoreLoadFailureTest : public PictureStoreTest,
                                    public testing::WithParamInterface<LoadFailureCase> {};

// Guards "a failed load changes nothing": both pictures, W and H stay, and so do the writes.
TEST_P(PictureStoreLoadFailureTest, LeavesTheStoreAsItWas) {
    PictureStore store(PictureDecoder(1000));
    const Grid colours = test::RandomColours(9, 4, 9);
    ASSERT_TRUE(store.LoadPictureFile(Fixture(colours, QStringLiteral("good.png"))).ok());
    store.WritePixel(8, 3, colours[3][8] ^ 0x10101);
    const auto snapshot = [&] {
        return Snapshot{store.W(),
                        store.H(),
                        test::Colours(store.picture()),
                        test::Colours(store.backup()),
                        store.state(),
                        store.picture().size()};
    };
    const Snapshot before = snapshot();

    const QString path = GetParam().prepare(QDir(dir_.path()));
    if (path.isEmpty()) GTEST_SKIP() << "cannot be made here (running as root?)";
    const StoreResult result = store.LoadPictureFile(path);
    EXPECT_EQ(result.kind(), GetParam().kind);
    EXPECT_TRUE(result.message().contains(QDir::toNativeSeparators(path)))
        << result.message().toStdString();
    EXPECT_EQ(snapshot(), before);
    store.RestoreBackup();
    EXPECT_EQ(test::Colours(store.picture()), colours);
}

QString Write(const QDir& dir, const char* name, const QByteArray& bytes) {
    const QString path = dir.filePath(QLatin1String(name));
    return test::WriteAll(path, bytes) ? path : QString();
}

INSTANTIATE_TEST_SUITE_P(
    Files, PictureStoreLoadFailureTest,
    testing::Values(
        LoadFailureCase{"Missing",
                        [](const QDir& dir) { return dir.filePath(QStringLiteral("gone.bmp")); },
                        StoreResult::Kind::NotFound},
        LoadFailureCase{"Folder", [](const QDir& dir) { return dir.path(); },
                        StoreResult::Kind::Unreadable},
        LoadFailureCase{"NoReadRights",
                        [](const QDir& dir) {
                            const QString path = Write(dir, "secret.bmp", "BM");
                            QFile(path).setPermissions(QFileDevice::WriteOwner);
                            return RunningAsRoot() ? QString() : path;
                        },
                        StoreResult::Kind::Unreadable},
        LoadFailureCase{"Empty", [](const QDir& dir) { return Write(dir, "empty.bmp", {}); },
                        StoreResult::Kind::Undecodable},
        LoadFailureCase{"Text",
                        [](const QDir& dir) { return Write(dir, "notes.bmp", "Not a picture."); },
                        StoreResult::Kind::Undecodable},
        LoadFailureCase{"TruncatedBmp",
                        [](const QDir& dir) {
                            test::BmpBytes bmp;
                            bmp.width = bmp.height = 8;
                            bmp.pixels = QByteArray(8 * 24 - 1, '\x7f');
                            return Write(dir, "cut.bmp", bmp.bytes());
                        },
                        StoreResult::Kind::Truncated},
        LoadFailureCase{"OverTheLimit",
                        [](const QDir& dir) {
                            QImage big(40, 30, QImage::Format_RGB32);
                            big.fill(0);
                            const QString path = dir.filePath(QStringLiteral("big.png"));
                            return big.save(path) ? path : QString();
                        },
                        StoreResult::Kind::TooLarge}),
    test::ByName());

// Makes writes to files beyond `bytes` fail, as on a full disk, while it lives.
class FileSizeLimit {
  public:
    // SIG_IGN: a write past the limit then fails with EFBIG instead of ending the process.
    explicit FileSizeLimit(rlim_t bytes) : previousHandler_(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

struct SaveFailureCase {
    const char* name;
    // Gives the path to save to in `dir`, or an empty string where the case cannot be made.
    QString (*prepare)(const QDir& dir);
    bool fileSizeLimit;
};

class PictureStoreSaveFailureTest : public PictureStoreTest,
                                    public testing::WithParamInterface<SaveFailureCase> {};

// Guards "a failed save changes nothing": the old file keeps every byte, the store its writes.
TEST_P(PictureStoreSaveFailureTest, LeavesTheOldFileAndTheStore) {
    const Grid colours = test::RandomColours(100, 100, 10);
    Load(Fixture(colours, QStringLiteral("a.png")));
    store_.WritePixel(5, 5, colours[5][5] ^ 1);
    const Grid working = Working();

    const QString path = GetParam().prepare(QDir(dir_.path()));
    if (path.isEmpty()) GTEST_SKIP() << "cannot be made here (running as root?)";
    const QByteArray old = test::ReadAll(path);
    StoreResult result;
    {
        std::optional<FileSizeLimit> limit;
        if (GetParam().fileSizeLimit) limit.emplace(4096);
        result = store_.SavePictureFile(path);
    }
    EXPECT_EQ(result.kind(), StoreResult::Kind::NotWritable);
    EXPECT_TRUE(result.message().contains(QDir::toNativeSeparators(path)))
        << result.message().toStdString();
    EXPECT_EQ(test::ReadAll(path), old);
    EXPECT_EQ(Working(), working);
    EXPECT_EQ(test::Colours(store_.backup()), colours);
    EXPECT_EQ(store_.state(), PictureStore::State::Changed);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, PictureStoreSaveFailureTest,
    testing::Values(
        SaveFailureCase{
            "NoSuchFolder",
            [](const QDir& dir) { return dir.filePath(QStringLiteral("missing/picture.bmp")); },
            false},
        SaveFailureCase{"ParentIsAFile",
                        [](const QDir& dir) {
                            Write(dir, "file", "I am a file.");
                            return dir.filePath(QStringLiteral("file/picture.bmp"));
                        },
                        false},
        SaveFailureCase{"TargetIsAFolder",
                        [](const QDir& dir) {
                            dir.mkdir(QStringLiteral("folder.bmp"));
                            return dir.filePath(QStringLiteral("folder.bmp"));
                        },
                        false},
        SaveFailureCase{"ReadOnlyFolder",
                        [](const QDir& dir) {
                            dir.mkdir(QStringLiteral("locked"));
                            const QString path = Write(dir, "locked/picture.bmp", "old bytes");
                            QFile(dir.filePath(QStringLiteral("locked")))
                                .setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
                            return RunningAsRoot() ? QString() : path;
                        },
                        false},
        SaveFailureCase{"ReadOnlyFile",
                        [](const QDir& dir) {
                            const QString path = Write(dir, "kept.bmp", "old bytes");
                            QFile(path).setPermissions(QFileDevice::ReadOwner);
                            return RunningAsRoot() ? QString() : path;
                        },
                        false},
        SaveFailureCase{"DiskFullHalfway",
                        [](const QDir& dir) { return Write(dir, "old.bmp", "old bytes"); }, true}),
    test::ByName());

}  // namespace
}  // namespace zarvik
