// SPDX-License-Identifier: GPL-3.0-or-later
// Writes photographs for messengers and passes them through simulated channels: the bytes
// that come back bit-exact, the change against a plain JPEG, and the times, for
// bench/messenger-photos.sh.
#include <sodium.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../tests/messenger/ChannelSimulator.h"
#include "BlockDct.h"
#include "Carrier.h"
#include "Coding.h"
#include "Frame.h"
#include "Jpeg.h"
#include "KeyDerivation.h"
#include "Lattice.h"
#include "Messenger.h"
#include "Passphrase.h"
#include "Picture.h"
#include "Resample.h"
#include "SealedContent.h"

using namespace zarvik;
using namespace zarvik::messenger;

namespace {

std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::uint32_t> Words(const Rgb& rgb) {
    std::vector<std::uint32_t> words(static_cast<std::size_t>(rgb.width) * rgb.height);
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] =
            0xFF000000u | rgb.bytes[i * 3] | rgb.bytes[i * 3 + 1] << 8 | rgb.bytes[i * 3 + 2] << 16;
    return words;
}

double Psnr(const Rgb& a, const Rgb& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.bytes.size(); ++i) {
        const double d = double(a.bytes[i]) - b.bytes[i];
        sum += d * d;
    }
    return 10 * std::log10(255.0 * 255.0 / (sum / static_cast<double>(a.bytes.size())));
}

// The best of three runs: the machine may be busy with other work.
double Seconds(auto&& f) {
    double best = INFINITY;
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        f();
        best = std::min(
            best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

const std::vector<test::SimChannel>& Channels() {
    using namespace test;
    static const std::vector<SimChannel> kChannels = {
        {"q62", {Reencode{62}}},
        {"q70", {Reencode{70}}},
        {"q75", {Reencode{75}}},
        {"q80", {Reencode{80}}},
        {"q85", {Reencode{85}}},
        {"q87", {Reencode{87}}},
        {"q70>q80", {Reencode{70}, Reencode{80}}},
        {"q62>q62", {Reencode{62}, Reencode{62}}},
        {"crop1%+q75", {CropShare{1.0}, Reencode{75}}},
        {"1080+q70", {ResizeLong{1080}, Reencode{70}}},
        {"q75-444", {Reencode{75, jpeg::Chroma::Full}}},
    };
    return kChannels;
}

}  // namespace

// Hide and read times for a 12 MP picture made from `photo` (enlarged), with the picture
// left as `folder`/photo.ppm for cjpeg and djpeg to be timed on.
int Times(const std::string& folder, const std::string& path) {
    const std::optional<Rgb> photo = jpeg::Decode(ReadFile(path));
    if (!photo) return 1;
    const Size twelve{4243, 2828};
    const Rgb big = Resized(*photo, twelve.width, twelve.height);
    {
        std::ofstream ppm(folder + "/photo.ppm", std::ios::binary);
        ppm << "P6\n" << big.width << " " << big.height << "\n255\n";
        ppm.write(reinterpret_cast<const char*>(big.bytes.data()),
                  static_cast<std::streamsize>(big.bytes.size()));
    }
    std::vector<std::uint32_t> words = Words(big);
    const ConstRaster raster(words.data(), big.width, big.height);
    const std::string passphrase = "correct horse battery staple";
    // A kilobyte that zstd cannot shrink: five codewords, as a kilobyte of text would need.
    std::string payload(1000, '\0');
    randombytes_buf(payload.data(), payload.size());
    const seal::Content content = seal::Content::File("m.bin", payload);
    const double argon = Seconds([&] {
        std::array<std::uint8_t, 16> salt{};
        const seal::SecureBytes pass = seal::SecureBytes::CopyOf(passphrase);
        (void)seal::DeriveKey(pass, salt, seal::kDefaultCost);
    });
    WriteResult written;
    const double hide = Seconds([&] { written = Write(raster, content, passphrase); });
    std::printf("argon2id %.3f s\nhide %.3f s (%.3f s without Argon2id)\n", argon, hide,
                hide - argon);
    if (!written.ok()) {
        std::printf("refused: %s\n", written.problem.message().c_str());
        return 0;
    }
    const std::vector<std::pair<const char*, test::SimChannel>> cases = {
        {"as written", {"", {test::Reencode{95}}}},
        {"q75", {"", {test::Reencode{75}}}},
        {"crop 1% + q75", {"", {test::CropShare{1.0}, test::Reencode{75}}}},
        {"1080 + q70", {"", {test::ResizeLong{1080}, test::Reencode{70}}}},
        {"foreign (q20)", {"", {test::Reencode{20}}}},
    };
    for (const auto& [name, channel] : cases) {
        const std::vector<std::uint8_t> received = std::string_view(name) == "as written"
                                                       ? written.jpeg
                                                       : test::Pass(written.jpeg, channel);
        ReadResult read;
        const double seconds = Seconds([&] { read = Read(received, passphrase); });
        std::printf("read %s: %.3f s (%.3f s without Argon2id), %s\n", name, seconds,
                    seconds - argon, read.ok() ? "read back" : "no message");
    }
    return 0;
}

// The coded bits' errors once their copies are summed, over the blocks taken as written
// alone (as a reader that knew them would), and the share of bytes with a wrong bit:
// Reed-Solomon (255, k) mends (255 - k) / 2 of a codeword's 255.
void CodedBitErrors(const BlockGrid& sent, const BlockGrid& grid, const Carrier& carrier,
                    const std::vector<std::size_t>& writtenBlocks, std::size_t codewords,
                    float sharpen) {
    const std::size_t bits = codewords * 2040;
    std::vector<bool> taken(sent.blocks.size(), false);
    for (std::size_t b : writtenBlocks) taken[b] = true;
    std::vector<double> truth(bits, 0.0);
    std::vector<double> read(bits, 0.0);
    std::vector<double> weighed(bits, 0.0);
    // Each coefficient's error rate, as a reader that knew it would weigh its copies: by
    // the log-likelihood ratio log((1 - p) / p).
    std::array<double, kSlotsPerBlock> wrong{};
    std::array<double, kSlotsPerBlock> count{};
    const auto soft = [&](const BlockGrid& from, std::uint32_t slot, float gain) {
        const std::size_t k = slot % kSlotsPerBlock;
        const auto c = static_cast<std::size_t>(kSlotCoefficients[k]);
        return SoftBit(from.blocks[slot / kSlotsPerBlock][c] * gain, kLatticeStep[k],
                       carrier.dither[slot]);
    };
    const auto gainOf = [&](std::size_t k) {
        const int c = kSlotCoefficients[k];
        return 1 + sharpen * static_cast<float>((c % 8) * (c % 8) + (c / 8) * (c / 8));
    };
    for (std::size_t b : writtenBlocks)
        for (std::size_t k = 0; k < kSlotsPerBlock; ++k) {
            const auto slot = static_cast<std::uint32_t>(b * kSlotsPerBlock + k);
            wrong[k] += (soft(sent, slot, 1) > 0) != (soft(grid, slot, gainOf(k)) > 0);
            count[k] += 1;
        }
    std::array<double, kSlotsPerBlock> llr{};
    for (std::size_t k = 0; k < kSlotsPerBlock; ++k) {
        const double p = std::clamp(wrong[k] / std::max(1.0, count[k]), 0.01, 0.49);
        llr[k] = std::log((1 - p) / p);
    }
    for (std::size_t place = 0; place < carrier.slots(); ++place) {
        const std::uint32_t slot = carrier.order[place];
        if (taken[slot / kSlotsPerBlock])
            weighed[place % bits] +=
                llr[slot % kSlotsPerBlock] * soft(grid, slot, gainOf(slot % kSlotsPerBlock));
    }
    for (std::size_t place = 0; place < carrier.slots(); ++place) {
        const std::uint32_t slot = carrier.order[place];
        const std::size_t b = slot / kSlotsPerBlock;
        if (!taken[b]) continue;
        const std::size_t k = slot % kSlotsPerBlock;
        const int c = kSlotCoefficients[k];
        const float gain = 1 + sharpen * static_cast<float>((c % 8) * (c % 8) + (c / 8) * (c / 8));
        truth[place % bits] += SoftBit(sent.blocks[b][static_cast<std::size_t>(c)], kLatticeStep[k],
                                       carrier.dither[slot]);
        read[place % bits] += SoftBit(grid.blocks[b][static_cast<std::size_t>(c)] * gain,
                                      kLatticeStep[k], carrier.dither[slot]);
    }
    for (const auto& [what, sums] :
         {std::pair{"summed", &read},
          std::pair{"weighed by each coefficient's error rate", &weighed}}) {
        std::size_t wrongBits = 0;
        std::size_t wrongBytes = 0;
        for (std::size_t byte = 0; byte < bits / 8; ++byte) {
            bool bad = false;
            for (std::size_t i = byte * 8; i < byte * 8 + 8; ++i) {
                const bool miss = (truth[i] > 0) != ((*sums)[i] > 0);
                wrongBits += miss;
                bad = bad || miss;
            }
            wrongBytes += bad;
        }
        std::printf(
            "    %s over the written blocks' copies: %.2f %% of coded bits wrong, %.1f %% of "
            "bytes (%.1f a codeword)\n",
            what, 100.0 * static_cast<double>(wrongBits) / static_cast<double>(bits),
            100.0 * static_cast<double>(wrongBytes) / static_cast<double>(bits / 8),
            255.0 * static_cast<double>(wrongBytes) / static_cast<double>(bits / 8));
    }
}

// Raw bit errors on the written slots through channels that resize, by coefficient index and
// by the block's texture, with the reader's sharpenings: why the scaled reads fail. A slot
// counts as written when every slot of its block lies a written margin (a third of a step) from the
// other bit in the JPEG as sent: about 4 % of empty blocks pass too.
int Errors(const std::vector<std::string>& paths) {
    const std::string passphrase = "correct horse battery staple";
    const seal::CostParams cost{1, 3};
    const std::optional<seal::SecureBytes> normal = seal::NormalisedPassphrase(passphrase);
    const std::optional<Keys> keys = DeriveKeys(*normal, cost);
    const std::vector<std::pair<const char*, test::SimChannel>> cases = {
        {"q70", {"", {test::Reencode{70}}}},
        {"1080", {"", {test::ResizeLong{1080}, test::Reencode{95}}}},
        {"1080+q70", {"", {test::ResizeLong{1080}, test::Reencode{70}}}},
    };
    constexpr std::array<float, 4> kSharpen = {0.0f, 0.02f, 0.03f, 0.045f};
    for (const std::string& path : paths) {
        const std::optional<Rgb> photo = jpeg::Decode(ReadFile(path));
        if (!photo) continue;
        std::vector<std::uint32_t> words = Words(*photo);
        const ConstRaster raster(words.data(), photo->width, photo->height);
        std::string payload(256, '\0');
        randombytes_buf(payload.data(), payload.size());
        seal::SystemRandom random;
        const seal::Content content = seal::Content::File("m.bin", payload);
        const WriteResult written = Write(raster, content, passphrase, {}, cost, random);
        if (!written.ok()) {
            std::printf("%s: refused\n", path.c_str());
            continue;
        }
        const FrameShape shape = ShapeFor(seal::PackContent(content).size());
        const BlockGrid sent = BlocksOf(*jpeg::ReadLuma(written.jpeg));
        const Carrier carrier = MakeCarrier(keys->carrier, sent.blocksWide, sent.blocksHigh);
        std::vector<std::size_t> writtenBlocks;
        std::vector<double> texture;
        for (std::size_t b = 0; b < sent.blocks.size(); ++b) {
            bool on = true;
            double energy = 0;
            for (std::size_t k = 0; k < kSlotsPerBlock; ++k) {
                const float v = sent.blocks[b][static_cast<std::size_t>(kSlotCoefficients[k])];
                on = on && std::fabs(SoftBit(v, kLatticeStep[k],
                                             carrier.dither[b * kSlotsPerBlock + k])) > 0.3f;
            }
            for (std::size_t c = 1; c < 64; ++c) energy += std::fabs(sent.blocks[b][c]);
            if (on) {
                writtenBlocks.push_back(b);
                texture.push_back(energy);
            }
        }
        std::vector<double> sorted = texture;
        std::ranges::sort(sorted);
        const double third = sorted.empty() ? 0 : sorted[sorted.size() / 3];
        const double twoThirds = sorted.empty() ? 0 : sorted[2 * sorted.size() / 3];
        std::printf(
            "%s: q%d, %zu of %zu blocks taken as written (the writer: %.0f %%), %.1f copies a "
            "coded bit; RS(255, %zu) mends %zu bytes a codeword\n",
            path.c_str(), written.facts.quality, writtenBlocks.size(), sent.blocks.size(),
            100 * written.facts.writtenBlocks, written.facts.copies, shape.dataBytes,
            (kCodewordBytes - shape.dataBytes) / 2);
        for (const auto& [name, channel] : cases) {
            const std::vector<std::uint8_t> received = test::Pass(written.jpeg, channel);
            const Plane back =
                Resized(*jpeg::DecodeLuma(received), written.facts.width, written.facts.height);
            const BlockGrid grid = BlocksOf(back);
            for (float sharpen : kSharpen) {
                std::array<double, kSlotsPerBlock> wrong{};
                std::array<double, 3> wrongByTexture{};
                std::array<double, 3> countByTexture{};
                std::array<double, 4> wrongByMargin{};
                std::array<double, 4> countByMargin{};
                double all = 0;
                for (std::size_t i = 0; i < writtenBlocks.size(); ++i) {
                    const std::size_t b = writtenBlocks[i];
                    const std::size_t tier = texture[i] < third       ? 0
                                             : texture[i] < twoThirds ? 1
                                                                      : 2;
                    for (std::size_t k = 0; k < kSlotsPerBlock; ++k) {
                        const int c = kSlotCoefficients[k];
                        const float gain =
                            1 + sharpen * static_cast<float>((c % 8) * (c % 8) + (c / 8) * (c / 8));
                        const float dither = carrier.dither[b * kSlotsPerBlock + k];
                        const float before = SoftBit(sent.blocks[b][static_cast<std::size_t>(c)],
                                                     kLatticeStep[k], dither);
                        const float after =
                            SoftBit(grid.blocks[b][static_cast<std::size_t>(c)] * gain,
                                    kLatticeStep[k], dither);
                        const bool bad = (before > 0) != (after > 0);
                        wrong[k] += bad;
                        const std::size_t bin = std::min<std::size_t>(
                            3, static_cast<std::size_t>(std::fabs(before) * 4));
                        wrongByMargin[bin] += bad;
                        countByMargin[bin] += 1;
                        wrongByTexture[tier] += bad;
                        countByTexture[tier] += 1;
                        all += bad;
                    }
                }
                const double n = std::max<double>(1, static_cast<double>(writtenBlocks.size()));
                std::printf("  %-9s sharpen %.3f: %4.1f %% wrong; by zig-zag 1..9:", name, sharpen,
                            100 * all / (n * kSlotsPerBlock));
                for (double w : wrong) std::printf(" %4.1f", 100 * w / n);
                std::printf("; by texture low/mid/high: %4.1f %4.1f %4.1f\n",
                            100 * wrongByTexture[0] / std::max(1.0, countByTexture[0]),
                            100 * wrongByTexture[1] / std::max(1.0, countByTexture[1]),
                            100 * wrongByTexture[2] / std::max(1.0, countByTexture[2]));
                std::printf("    by |soft bit| as sent 0-.25/.25-.5/.5-.75/.75-1: ");
                for (std::size_t bin = 0; bin < 4; ++bin)
                    std::printf(" %4.1f %% of %4.1f %%",
                                100 * wrongByMargin[bin] / std::max(1.0, countByMargin[bin]),
                                100 * countByMargin[bin] / (n * kSlotsPerBlock));
                std::printf("\n");
                CodedBitErrors(sent, grid, carrier, writtenBlocks, written.facts.codewords,
                               sharpen);
                if (name != std::string_view("1080+q70") && name != std::string_view("1080")) break;
            }
        }
    }
    return 0;
}

int main(int argc, char** argv) {
    if (sodium_init() < 0) return 1;
    if (argc == 4 && std::string(argv[1]) == "--time") return Times(argv[2], argv[3]);
    if (argc >= 3 && std::string(argv[1]) == "--errors")
        return Errors(std::vector<std::string>(argv + 2, argv + argc));
    const std::vector<std::size_t> sizes = {128, 256, 512, 768, 1024, 1280, 1536, 2048, 2560};
    const std::string passphrase = "correct horse battery staple";
    for (int i = 1; i < argc; ++i) {
        const std::string path = argv[i];
        const std::optional<Rgb> photo = jpeg::Decode(ReadFile(path));
        if (!photo) {
            std::printf("%s: not a JPEG\n", path.c_str());
            continue;
        }
        std::vector<std::uint32_t> words = Words(*photo);
        const ConstRaster raster(words.data(), photo->width, photo->height);
        std::printf("%s (%dx%d)\n", path.c_str(), photo->width, photo->height);

        std::vector<std::size_t> best(Channels().size(), 0);
        std::vector<int> wrong(Channels().size(), 0);
        for (std::size_t bytes : sizes) {
            std::string payload(bytes, '\0');
            randombytes_buf(payload.data(), payload.size());
            const seal::Content content = seal::Content::File("m.bin", payload);
            seal::SystemRandom random;
            const WriteResult written =
                Write(raster, content, passphrase, {}, seal::CostParams{1, 3}, random);
            if (!written.ok()) {
                std::printf("  %zu bytes refused: %s\n", bytes, written.problem.message().c_str());
                break;
            }
            {
                // The change against a plain JPEG of the same size and quality.
                const Rgb resized = Resized(*photo, written.facts.width, written.facts.height);
                const Rgb plain = *jpeg::Decode(jpeg::Encode(resized, written.facts.quality));
                const Rgb ours = *jpeg::Decode(written.jpeg);
                std::printf(
                    "  %zu bytes at q%d: PSNR plain %.2f dB, ours %.2f dB, drop %.2f dB; blocks "
                    "written %.0f %%\n",
                    bytes, written.facts.quality, Psnr(resized, plain), Psnr(resized, ours),
                    Psnr(resized, plain) - Psnr(resized, ours), 100 * written.facts.writtenBlocks);
                // The flattest tenth of blocks by the variance of their luminance in the
                // resized photo: the largest change there against the plain JPEG.
                const Plane original = LumaOf(resized);
                const Plane plainLuma = LumaOf(plain);
                const Plane oursLuma = LumaOf(ours);
                struct Flat {
                    double variance;
                    int bx, by;
                };
                std::vector<Flat> blocks;
                for (int by = 0; by < original.height / 8; ++by)
                    for (int bx = 0; bx < original.width / 8; ++bx) {
                        double s = 0, s2 = 0;
                        for (int y = 0; y < 8; ++y)
                            for (int x = 0; x < 8; ++x) {
                                const double v = original.at(bx * 8 + x, by * 8 + y);
                                s += v;
                                s2 += v * v;
                            }
                        blocks.push_back({s2 / 64 - (s / 64) * (s / 64), bx, by});
                    }
                std::ranges::sort(blocks, {}, &Flat::variance);
                double most = 0, squares = 0;
                const std::size_t tenth = blocks.size() / 10;
                for (std::size_t b = 0; b < tenth; ++b)
                    for (int y = 0; y < 8; ++y)
                        for (int x = 0; x < 8; ++x) {
                            const double d =
                                oursLuma.at(blocks[b].bx * 8 + x, blocks[b].by * 8 + y) -
                                plainLuma.at(blocks[b].bx * 8 + x, blocks[b].by * 8 + y);
                            most = std::max(most, std::fabs(d));
                            squares += d * d;
                        }
                std::printf("  flattest tenth: largest luminance change %.2f, RMS %.3f (of 255)\n",
                            most, std::sqrt(squares / (static_cast<double>(tenth) * 64.0)));
            }
            for (std::size_t c = 0; c < Channels().size(); ++c) {
                const ReadResult read = Read(test::Pass(written.jpeg, Channels()[c]), passphrase,
                                             seal::CostParams{1, 3});
                if (read.ok() && read.content == content)
                    best[c] = bytes;
                else if (read.ok())
                    ++wrong[c];
            }
        }
        for (std::size_t c = 0; c < Channels().size(); ++c)
            std::printf("  %-12s %5zu bytes bit-exact%s\n", Channels()[c].name.c_str(), best[c],
                        wrong[c] ? " (WRONG READS)" : "");
    }
    return 0;
}
