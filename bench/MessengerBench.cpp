// SPDX-License-Identifier: GPL-3.0-or-later
// Writing and reading pictures for messengers, with Argon2id at its least cost so that the
// rest shows: a 12 MP picture written at 1,280 pixels, and the read of it as sent, after
// a re-encoding, behind a crop (the reader's widest search) and with nothing in it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "../tests/messenger/ChannelSimulator.h"
#include "../tests/messenger/TestPictures.h"
#include "Jpeg.h"
#include "Messenger.h"

namespace zarvik::messenger {
namespace {

constexpr seal::CostParams kLeastCost{1, 3};
constexpr std::string_view kPassphrase = "correct horse battery staple";

const test::OwnedRaster& TwelveMegapixels() {
    static const test::OwnedRaster kPicture(test::PhotoLike(4000, 3000));
    return kPicture;
}

const seal::Content& Message() {
    static const seal::Content kMessage =
        seal::Content::File("m.bin", std::string(1000, 'q') + "!");
    return kMessage;
}

const std::vector<std::uint8_t>& Written() {
    static const std::vector<std::uint8_t> kJpeg = [] {
        seal::SystemRandom random;
        return Write(TwelveMegapixels().view(), Message(), kPassphrase, {}, kLeastCost, random)
            .jpeg;
    }();
    return kJpeg;
}

void BM_MessengerWrite12Mp(benchmark::State& state) {
    seal::SystemRandom random;
    for (auto _ : state) {
        WriteResult written =
            Write(TwelveMegapixels().view(), Message(), kPassphrase, {}, kLeastCost, random);
        benchmark::DoNotOptimize(written.jpeg.data());
    }
}
BENCHMARK(BM_MessengerWrite12Mp)->Unit(benchmark::kMillisecond);

// What this 12 MP picture carries, as the window's label measures it after a load.
void BM_MessengerPictureCapacity12Mp(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(PictureCapacity(TwelveMegapixels().view()));
}
BENCHMARK(BM_MessengerPictureCapacity12Mp)->Unit(benchmark::kMillisecond);

// The plain JPEG the writer starts from, for scale.
void BM_MessengerPlainJpeg(benchmark::State& state) {
    const Rgb picture = test::PhotoLike(1280, 960);
    for (auto _ : state) benchmark::DoNotOptimize(jpeg::Encode(picture, kQuality).data());
}
BENCHMARK(BM_MessengerPlainJpeg)->Unit(benchmark::kMillisecond);

void ReadAfter(benchmark::State& state, const test::SimChannel& channel) {
    const std::vector<std::uint8_t> received =
        channel.steps.empty() ? Written() : test::Pass(Written(), channel);
    for (auto _ : state) {
        ReadResult read = Read(received, kPassphrase, kLeastCost);
        benchmark::DoNotOptimize(read.content.bytes.data());
    }
}

void BM_MessengerReadAsSent(benchmark::State& state) { ReadAfter(state, {}); }
void BM_MessengerReadAfterQ70(benchmark::State& state) {
    ReadAfter(state, {"", {test::Reencode{70}}});
}
void BM_MessengerReadBehindCrop(benchmark::State& state) {
    ReadAfter(state, {"", {test::CropTopLeft{37, 29}, test::Reencode{75}}});
}
void BM_MessengerReadAfterResize(benchmark::State& state) {
    ReadAfter(state, {"", {test::ResizeLong{1080}, test::Reencode{70}}});
}
// Nothing to find: every place and size is tried.
void BM_MessengerReadForeign(benchmark::State& state) {
    ReadAfter(state, {"", {test::Reencode{15}}});
}
BENCHMARK(BM_MessengerReadAsSent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MessengerReadAfterQ70)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MessengerReadBehindCrop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MessengerReadAfterResize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MessengerReadForeign)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zarvik::messenger
