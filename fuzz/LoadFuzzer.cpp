// libFuzzer entry point over the load path: the bytes of a file go through the same decoder
// that LOAD IMAGE uses. Beyond "no crash, no sanitizer report" it checks what the store
// relies on, and that the fast BMP reader agrees with Qt's own BMP reader on every file that
// both accept.
#include <QBuffer>
#include <QImageReader>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "BmpReader.h"
#include "PictureDecoder.h"

namespace {

// Small, so that a header claiming a huge picture costs little memory while fuzzing.
constexpr qint64 kFuzzMaxPixels = qint64{1} << 22;

void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "load fuzzer: %s\n", what);
    std::abort();
}

}  // namespace

// Called by libFuzzer only, not by the corpus replay in the tests.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    // Damaged files make Qt's decoders complain on nearly every run, which costs speed and
    // buries the reports that matter.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    const QString name = QStringLiteral("fuzz.bin");

    const zarvik::DecodedPicture decoded =
        zarvik::PictureDecoder(kFuzzMaxPixels).Decode(device, name);
    if (decoded.result.ok()) {
        Require(decoded.picture.format() == QImage::Format_RGBX8888, "not working pixels");
        Require(qint64{decoded.picture.width()} * decoded.picture.height() <= kFuzzMaxPixels,
                "over the limit");
    } else {
        Require(decoded.picture.isNull(), "a picture with a failure");
        Require(decoded.result.message().contains(name), "a message without the file name");
    }

    device.seek(0);
    const auto fast = zarvik::BmpReader::Read(device, name, kFuzzMaxPixels);
    if (fast && fast->result.ok()) {
        device.seek(0);
        QImageReader qt(&device, "bmp");
        QImage reference;
        if (qt.read(&reference)) {
            Require(reference.convertToFormat(QImage::Format_RGBX8888) == fast->picture,
                    "the fast BMP reader and Qt's disagree");
        }
    }
    return 0;
}
