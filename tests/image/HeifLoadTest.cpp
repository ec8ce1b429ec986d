// SPDX-License-Identifier: GPL-3.0-or-later
// HEIC and AVIF pictures loaded through libheif.
#include <gtest/gtest.h>
#include <libheif/heif.h>

#include <QBuffer>
#include <QTemporaryDir>
#include <QtEndian>
#include <array>
#include <cstdlib>
#include <memory>

#include "PictureDecoder.h"
#include "PictureFormats.h"
#include "PictureKind.h"
#include "PictureStore.h"
#include "QtPictures.h"
#include "TestNames.h"

// The x265 encoder that makes the test files keeps a few blocks of its own until the process
// ends; the leak checker of a sanitizer build is told to pass over them, and only them.
extern "C" const char* __lsan_default_suppressions() {  // NOLINT(bugprone-reserved-identifier)
    return "leak:libx265.so\n";
}

namespace zarvik {
namespace {

using test::PrintTo;

// Quadrants of four colours far apart, which survive lossy coding recognisably.
constexpr QRgb kTopLeft = qRgb(230, 30, 30);
constexpr QRgb kTopRight = qRgb(30, 200, 30);
constexpr QRgb kBottomLeft = qRgb(30, 30, 230);
constexpr QRgb kBottomRight = qRgb(240, 240, 240);

QImage Quadrants(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool right = x >= width / 2;
            const bool bottom = y >= height / 2;
            picture.setPixel(
                x, y,
                bottom ? (right ? kBottomRight : kBottomLeft) : (right ? kTopRight : kTopLeft));
        }
    }
    return picture;
}

heif_error Append(heif_context*, const void* data, size_t size, void* bytes) {
    static_cast<QByteArray*>(bytes)->append(static_cast<const char*>(data),
                                            static_cast<qsizetype>(size));
    return {heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

// The picture coded by libheif's own encoder, turned as `orientation` says on display, with
// an alpha channel that makes the right half see-through when asked, its colours `bits`
// deep; empty when there is no encoder for that here.
QByteArray Encode(const QImage& picture, heif_compression_format format,
                  heif_orientation orientation = heif_orientation_normal, bool alpha = false,
                  int bits = 8) {
    if (heif_have_encoder_for_format(format) == 0) return {};
    const std::unique_ptr<heif_context, void (*)(heif_context*)> context(heif_context_alloc(),
                                                                         heif_context_free);
    heif_encoder* encoderPointer = nullptr;
    if (heif_context_get_encoder_for_format(context.get(), format, &encoderPointer).code != 0)
        return {};
    const std::unique_ptr<heif_encoder, void (*)(heif_encoder*)> encoder(encoderPointer,
                                                                         heif_encoder_release);
    heif_encoder_set_lossy_quality(encoder.get(), 90);
    const int channels = alpha ? 4 : 3;
    const heif_chroma chroma =
        bits > 8 ? (alpha ? heif_chroma_interleaved_RRGGBBAA_LE : heif_chroma_interleaved_RRGGBB_LE)
                 : (alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB);
    heif_image* imagePointer = nullptr;
    heif_image_create(picture.width(), picture.height(), heif_colorspace_RGB, chroma,
                      &imagePointer);
    const std::unique_ptr<heif_image, void (*)(const heif_image*)> image(imagePointer,
                                                                         heif_image_release);
    heif_image_add_plane(image.get(), heif_channel_interleaved, picture.width(), picture.height(),
                         bits);
    int stride = 0;
    uint8_t* samples = heif_image_get_plane(image.get(), heif_channel_interleaved, &stride);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb colour = picture.pixel(x, y);
            const std::array<int, 4> values = {qRed(colour), qGreen(colour), qBlue(colour),
                                               x >= picture.width() / 2 ? 0 : 255};
            for (int c = 0; c < channels; ++c) {
                if (bits > 8) {
                    const auto deep =
                        static_cast<quint16>(values[static_cast<std::size_t>(c)] << (bits - 8));
                    qToLittleEndian(deep, samples + y * stride + 2 * (channels * x + c));
                } else {
                    samples[y * stride + channels * x + c] =
                        static_cast<uint8_t>(values[static_cast<std::size_t>(c)]);
                }
            }
        }
    }
    const std::unique_ptr<heif_encoding_options, void (*)(heif_encoding_options*)> options(
        heif_encoding_options_alloc(), heif_encoding_options_free);
    options->image_orientation = orientation;
    if (heif_context_encode_image(context.get(), image.get(), encoder.get(), options.get(), nullptr)
            .code != 0)
        return {};
    QByteArray bytes;
    heif_writer writer{1, Append};
    if (heif_context_write(context.get(), &writer, &bytes).code != 0) return {};
    return bytes;
}

const char* FormatName(heif_compression_format format) {
    return format == heif_compression_AV1 ? "AVIF" : "HEIC";
}

bool Near(QRgb a, QRgb b) {
    constexpr int kTolerance = 24;
    return std::abs(qRed(a) - qRed(b)) <= kTolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= kTolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= kTolerance;
}

DecodedPicture Decode(QByteArray bytes, qint64 maxPixels = PictureDecoder::kMaxPixels) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return PictureDecoder(maxPixels).Decode(buffer, QStringLiteral("photo"));
}

struct Orientation {
    const char* name;
    heif_compression_format format;
    heif_orientation orientation;
    QSize size;                   // as loaded, from a 64 x 32 picture
    std::array<QRgb, 4> corners;  // top left, top right, bottom left, bottom right, as loaded
};

class HeifOrientationTest : public testing::TestWithParam<Orientation> {};

// Guards loading phone photos: HEIC and AVIF load, turned as the file says, the way a
// JPEG's EXIF orientation turns it.
TEST_P(HeifOrientationTest, LoadsTurnedAsTheFileSays) {
    const QByteArray bytes = Encode(Quadrants(64, 32), GetParam().format, GetParam().orientation);
    if (bytes.isEmpty()) GTEST_SKIP() << "no " << FormatName(GetParam().format) << " encoder here";
    const DecodedPicture decoded = Decode(bytes);
    ASSERT_TRUE(decoded.result.ok()) << decoded.result.message().toStdString();
    EXPECT_FALSE(decoded.result.warns());
    const QImage& picture = decoded.picture;
    EXPECT_EQ(picture.format(), QImage::Format_RGBX8888);
    ASSERT_EQ(picture.size(), GetParam().size);
    const int w = picture.width();
    const int h = picture.height();
    const std::array<QPoint, 4> corners = {QPoint(4, 4), QPoint(w - 5, 4), QPoint(4, h - 5),
                                           QPoint(w - 5, h - 5)};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const QRgb found = picture.pixel(corners[i]);
        EXPECT_TRUE(Near(found, GetParam().corners[i]))
            << "corner " << i << ": " << std::hex << found << " for " << GetParam().corners[i];
        EXPECT_EQ(qAlpha(found), 255);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, HeifOrientationTest,
    testing::Values(Orientation{"Heic",
                                heif_compression_HEVC,
                                heif_orientation_normal,
                                QSize(64, 32),
                                {kTopLeft, kTopRight, kBottomLeft, kBottomRight}},
                    Orientation{"Avif",
                                heif_compression_AV1,
                                heif_orientation_normal,
                                QSize(64, 32),
                                {kTopLeft, kTopRight, kBottomLeft, kBottomRight}},
                    Orientation{"HeicTurnedRight",
                                heif_compression_HEVC,
                                heif_orientation_rotate_90_cw,
                                QSize(32, 64),
                                {kBottomLeft, kTopLeft, kBottomRight, kTopRight}},
                    Orientation{"AvifMirrored",
                                heif_compression_AV1,
                                heif_orientation_flip_horizontally,
                                QSize(64, 32),
                                {kTopRight, kTopLeft, kBottomRight, kBottomLeft}}),
    test::ByName());

struct Damage {
    const char* name;
    QByteArray (*damage)(const QByteArray& file);
    StoreResult::Kind kind;
    const char* said;  // part of the message
};

// Sets the size in every ispe box: the size the file claims for its pictures (the primary one
// and the tiles libheif's encoder codes it in).
QByteArray ClaimSize(QByteArray file, quint32 width, quint32 height) {
    qsizetype ispe = file.indexOf("ispe");
    if (ispe < 0) return {};
    for (; ispe >= 0; ispe = file.indexOf("ispe", ispe + 4)) {
        qToBigEndian(width, file.data() + ispe + 8);
        qToBigEndian(height, file.data() + ispe + 12);
    }
    return file;
}

// The offset of the box of `type` at the top level or inside meta and iprp, and its size.
std::pair<qsizetype, quint32> FindBox(const QByteArray& file, const char* type) {
    for (qsizetype at = 0; at + 8 <= file.size();) {
        const quint32 size = qFromBigEndian<quint32>(file.constData() + at);
        const QByteArray found = file.mid(at + 4, 4);
        if (found == type) return {at, size};
        // Into the boxes that hold boxes; meta and iinf are full boxes.
        if (found == "meta")
            at += 12;
        else if (found == "iprp" || found == "ipco")
            at += 8;
        else if (size < 8)
            break;
        else
            at += size;
    }
    return {-1, 0};
}

QByteArray BigEndian(quint16 value) {
    QByteArray bytes(2, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

void AddToSize(QByteArray& file, qsizetype box, qint64 bytes) {
    qToBigEndian(static_cast<quint32>(qFromBigEndian<quint32>(file.constData() + box) + bytes),
                 file.data() + box);
}

// libheif's encoder stores a picture as a grid of one tile of 64 × 64 pixels, cut to the
// picture's size. The same file with that tile named in each of `columns` × `rows` places,
// the grid `columns` × 64 by `rows` × 64 pixels: one coded tile for them all.
QByteArray RepeatTile(QByteArray file, quint8 columns, quint8 rows) {
    const auto [meta, metaSize] = FindBox(file, "meta");
    const auto [iref, irefSize] = FindBox(file, "iref");
    const auto [idat, idatSize] = FindBox(file, "idat");
    const auto [iloc, ilocSize] = FindBox(file, "iloc");
    if (meta < 0 || iref < 0 || idat < 0 || iloc < 0 || irefSize != 26) return {};
    const quint16 width = 64 * columns;
    const quint16 height = 64 * rows;
    // The grid's own size, in idat and in its ispe (which the tile's ispe precedes).
    file[idat + 8 + 2] = static_cast<char>(rows - 1);
    file[idat + 8 + 3] = static_cast<char>(columns - 1);
    qToBigEndian(width, file.data() + idat + 8 + 4);
    qToBigEndian(height, file.data() + idat + 8 + 6);
    const qsizetype gridIspe = file.lastIndexOf("ispe", iref) - 4;
    qToBigEndian(quint32{width}, file.data() + gridIspe + 12);
    qToBigEndian(quint32{height}, file.data() + gridIspe + 16);
    // dimg from the grid (item 2) to the tile (item 1), once for each place.
    const quint16 places = static_cast<quint16>(columns * rows);
    QByteArray dimg(4, '\0');
    qToBigEndian(static_cast<quint32>(12 + 2 * places), dimg.data());
    dimg += "dimg";
    for (const quint16 value : {quint16{2}, places}) dimg += BigEndian(value);
    for (quint16 i = 0; i < places; ++i) dimg += BigEndian(quint16{1});
    const qint64 grown = dimg.size() - 14;
    file.replace(iref + 12, 14, dimg);
    AddToSize(file, iref, grown);
    AddToSize(file, meta, grown);
    // The tile's bytes moved with mdat: its base offset in iloc (version 1, 4-byte fields).
    const qsizetype tileOffset = iloc + 22;
    qToBigEndian(
        static_cast<quint32>(qFromBigEndian<quint32>(file.constData() + tileOffset) + grown),
        file.data() + tileOffset);
    return file;
}

class HeifDamageTest : public testing::TestWithParam<Damage> {};

// Guards damaged and hostile files: each is refused with our message (the grid as libheif's
// encoder writes it loads, for comparison), before a huge claimed
// size costs any memory, and never crashes.
TEST_P(HeifDamageTest, IsRefusedWithAReason) {
    const QByteArray whole = Encode(Quadrants(64, 32), heif_compression_HEVC);
    if (whole.isEmpty()) GTEST_SKIP() << "no HEIC encoder here";
    const QByteArray damaged = GetParam().damage(whole);
    ASSERT_FALSE(damaged.isEmpty());
    const DecodedPicture decoded = Decode(damaged, 1'000'000);
    EXPECT_EQ(decoded.result.kind(), GetParam().kind) << decoded.result.message().toStdString();
    EXPECT_TRUE(decoded.result.message().contains(QString::fromUtf8(GetParam().said)))
        << decoded.result.message().toStdString();
    EXPECT_FALSE(decoded.result.message().contains(u'\n'))
        << decoded.result.message().toStdString();
    EXPECT_EQ(decoded.picture.isNull(), GetParam().kind != StoreResult::Kind::Ok);
}

INSTANTIATE_TEST_SUITE_P(
    Files, HeifDamageTest,
    testing::Values(
        Damage{"CutInHalf", [](const QByteArray& file) { return file.left(file.size() / 2); },
               StoreResult::Kind::Undecodable, "damaged or incomplete"},
        Damage{"OnlyTheFileType", [](const QByteArray& file) { return file.left(32); },
               StoreResult::Kind::Undecodable, "damaged or incomplete"},
        Damage{"ClaimsMorePixelsThanAllowed",
               [](const QByteArray& file) { return ClaimSize(file, 2000, 1000); },
               StoreResult::Kind::TooLarge, "2,000 × 1,000 pixels"},
        Damage{"ClaimsPastTheLibrarysLimit",
               [](const QByteArray& file) { return ClaimSize(file, 60'000, 60'000); },
               StoreResult::Kind::TooLarge, "60,000 × 60,000 pixels, more than the 1,000,000"},
        Damage{"ClaimsAnEnormousSize",
               [](const QByteArray& file) { return ClaimSize(file, 0x7FFFFFFF, 0x7FFFFFFF); },
               StoreResult::Kind::TooLarge, "2,147,483,647 × 2,147,483,647 pixels"},
        Damage{"CodedPicturesScrambled",
               [](const QByteArray& file) {
                   QByteArray damaged = file;
                   const qsizetype coded = damaged.indexOf("mdat") + 4;
                   for (qsizetype i = coded; i < damaged.size(); ++i)
                       damaged[i] = static_cast<char>(i * 131 + 7);
                   return damaged;
               },
               StoreResult::Kind::Undecodable, "damaged or incomplete"},
        // Brands of HEIF sequences, which are not read: libheif's reason ends in a line break.
        Damage{
            "OnlyBrandsNotRead",
            [](const QByteArray& file) {
                const qsizetype ftyp = qFromBigEndian<quint32>(file.constData());
                QByteArray brands = file.left(ftyp);
                for (qsizetype at = 8; at + 4 <= ftyp; at += 4) {
                    if (at != 12) brands.replace(at, 4, "hevc");
                }
                return brands + file.mid(ftyp);
            },
            StoreResult::Kind::Undecodable,
            "cannot be read (Unsupported file-type: File does not include any supported brands)"},
        Damage{"GridOfOneTileOnce", [](const QByteArray& file) { return RepeatTile(file, 1, 1); },
               StoreResult::Kind::Ok, ""},
        Damage{"GridRepeatsOneTile", [](const QByteArray& file) { return RepeatTile(file, 4, 4); },
               StoreResult::Kind::Undecodable,
               "256 × 256 picture is a grid of 16 places filled from 1 tile of coded data"},
        Damage{"NoPrimaryPicture",
               [](const QByteArray& file) {
                   QByteArray damaged = file;
                   damaged.replace("pitm", "xxxx");
                   return damaged;
               },
               StoreResult::Kind::Undecodable, "damaged or incomplete"}),
    test::ByName());

struct Form {
    const char* name;
    heif_compression_format format;
    bool alpha;
    int bits;
};

class HeifFormTest : public testing::TestWithParam<Form> {};

// Guards what loading drops: alpha and colours deeper than 8 bits are told, as a PNG's are,
// not dropped without a word. The file's kind says alpha, and the load says the depth.
TEST_P(HeifFormTest, SaysWhatLoadingDrops) {
    const QByteArray bytes = Encode(Quadrants(64, 32), GetParam().format, heif_orientation_normal,
                                    GetParam().alpha, GetParam().bits);
    if (bytes.isEmpty()) GTEST_SKIP() << "no encoder for this form here";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.heic"));
    ASSERT_TRUE(test::WriteAll(path, bytes));
    PictureStore store;
    const StoreResult loaded = store.LoadPictureFile(path);
    ASSERT_TRUE(loaded.ok()) << loaded.message().toStdString();
    EXPECT_EQ(loaded.warns(), GetParam().bits > 8) << loaded.message().toStdString();
    if (GetParam().bits > 8) {
        EXPECT_TRUE(loaded.message().contains(
            QStringLiteral("its colours are %1 bits deep, and are loaded as 8")
                .arg(GetParam().bits)))
            << loaded.message().toStdString();
    }
    const PictureKind kind = KindOfPictureFile(FileName::FromArgument(path));
    EXPECT_EQ(kind.format, "heif");
    EXPECT_EQ(kind.alpha(), GetParam().alpha);
    EXPECT_TRUE(Near(store.picture().pixel(4, 4), kTopLeft));
    // A see-through pixel keeps its colour, opaque.
    EXPECT_TRUE(Near(store.picture().pixel(60, 4), kTopRight));
    EXPECT_EQ(qAlpha(store.picture().pixel(60, 4)), 255);
}

INSTANTIATE_TEST_SUITE_P(Files, HeifFormTest,
                         testing::Values(Form{"HeicWithAlpha", heif_compression_HEVC, true, 8},
                                         Form{"AvifWithAlpha", heif_compression_AV1, true, 8},
                                         Form{"Heic10BitsWithAlpha", heif_compression_HEVC, true,
                                              10},
                                         Form{"Avif12Bits", heif_compression_AV1, false, 12}),
                         test::ByName());

// Guards the ways in: a HEIC file under any name loads through the store, and the open
// dialog's patterns list both phone formats.
TEST(HeifFileTest, LoadsThroughTheStoreUnderAnyName) {
    EXPECT_TRUE(LoadablePatterns().contains(QStringLiteral("*.heic")));
    EXPECT_TRUE(LoadablePatterns().contains(QStringLiteral("*.avif")));
    const QByteArray bytes = Encode(Quadrants(64, 32), heif_compression_HEVC);
    if (bytes.isEmpty()) GTEST_SKIP() << "no HEIC encoder here";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("IMG_0001.jpg"));
    ASSERT_TRUE(test::WriteAll(path, bytes));
    PictureStore store;
    const StoreResult loaded = store.LoadPictureFile(path);
    ASSERT_TRUE(loaded.ok()) << loaded.message().toStdString();
    EXPECT_EQ(store.W(), 64);
    EXPECT_EQ(store.H(), 32);
}

// Guards the size a coded stream decodes to: a file of 497 bytes whose stream is far larger
// than the size it claims is refused as a picture that is not the size it claims. That it is
// refused before libheif has the memory for it (2.3 GB before) is the load fuzzer's memory
// limit's to tell: the file is in its corpus.
TEST(HeifFileTest, AStreamLargerThanItsClaimIsRefusedUndecoded) {
    PictureStore store;
    const StoreResult loaded = store.LoadPictureFile(
        QStringLiteral(ZARVIK_FUZZ_CORPUS "/5a34bfecba5a96e70dc0d5da9ea819c916c32123"));
    EXPECT_EQ(loaded.kind(), StoreResult::Kind::Undecodable);
    EXPECT_TRUE(loaded.message().contains(u"does not have the size it claims"))
        << loaded.message().toStdString();
}

}  // namespace
}  // namespace zarvik
