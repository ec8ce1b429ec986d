// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's pixel loops work with masks, shifts and a bit window. This file keeps a
// literal, slow model of the same commands built from the bit strings alone (one pixel at
// a time through ReadPixel/GetBinary, GetLong/WritePixel, one bit at a time through
// AdvanceBit/ConsumeBit), and checks on random pictures, texts, passwords and levels that
// both leave the same pixels, the same variables and the same reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "BitString.h"
#include "Embedder.h"
#include "Extractor.h"
#include "MemoryPicture.h"
#include "UnattendedRead.h"

namespace zarvik {
namespace {

using test::MemoryPicture;

struct Model {
    EngineState s;
    Raster raster;
    std::vector<int> strides;

    int Stride(int index) const { return strides[static_cast<std::size_t>(index - 1)]; }

    // --- applying ---
    void AdvanceBit() {
        s.curintext += 1;
        if (s.curintext == 9) {
            s.curintext = 1;
            s.curtext += 1;
            if (s.curtext > static_cast<int>(s.msg.size())) {
                s.curintext = -1;
                return;
            }
            s.curbin = GetBinary(8, static_cast<unsigned char>(s.msg[s.curtext - 1]));
        }
    }

    void Apply(const std::string& text, int B) {
        s.msg = "ZARVIK1\xA7" + text + "\xA7";
        const int W = raster.width();
        const int H = raster.height();
        s.x = 0;
        s.y = 0;
        s.curtext = 1;
        s.curintext = 1;
        int step = 0;
        s.curbin = GetBinary(8, static_cast<unsigned char>(s.msg[0]));
        while (s.y < H) {
            while (s.x < W) {
                std::string bits = GetBinary(24, raster.ReadPixel(s.x, s.y)).substr(0, 24 - B);
                for (int k = 1; k <= B; ++k) {
                    bits += s.curbin[static_cast<std::size_t>(s.curintext - 1)];
                    AdvanceBit();
                    if (s.curintext == -1) {
                        bits += std::string(static_cast<std::size_t>(B - k), '0');
                        raster.WritePixel(s.x, s.y, GetLong(bits));
                        return;
                    }
                }
                raster.WritePixel(s.x, s.y, GetLong(bits));
                step += 1;
                if (step > static_cast<int>(strides.size())) step = 1;
                s.x += Stride(step);
            }
            s.x -= W;
            s.y += 1;
        }
    }

    // --- reading ---
    void ConsumeBit(bool showAll) {
        s.curintext += 1;
        if (s.curintext == 9) {
            s.curintext = 1;
            const char ch = static_cast<char>(GetLong(s.curbin));
            const std::string header = "ZARVIK1";
            if (showAll) {
                s.msg += ch;
            } else if (ch == '\xA7') {
                if (s.STARTEDYET) {
                    s.completedmsg = true;
                } else if (s.headertext != header) {
                    s.curintext = -1;
                } else {
                    s.STARTEDYET = true;
                }
            } else if (s.STARTEDYET) {
                s.msg += ch;
            } else {
                s.headertext += ch;
                if (s.headertext != header.substr(0, s.headertext.size())) s.curintext = -1;
            }
            s.curbin.clear();
        }
    }

    int Read(bool showAll) {
        const int W = raster.width();
        const int H = raster.height();
        s.completedmsg = false;
        int B = 0;
        for (B = 1; B <= 24; ++B) {
            s.msg.clear();
            s.x = 0;
            s.y = 0;
            s.curintext = 1;
            int step = 0;
            s.curbin.clear();
            s.STARTEDYET = false;
            s.headertext.clear();
            bool leave = false;
            while (s.y < H && !leave) {
                while (s.x < W) {
                    const std::string bits = GetBinary(24, raster.ReadPixel(s.x, s.y));
                    for (int k = 1; k <= B; ++k) {
                        s.curbin += bits[static_cast<std::size_t>(24 - (B - k) - 1)];
                        ConsumeBit(showAll);
                        if (s.completedmsg) return B;
                        if (s.curintext == -1) {
                            leave = true;
                            break;
                        }
                    }
                    if (leave) break;
                    step += 1;
                    if (step > static_cast<int>(strides.size())) step = 1;
                    s.x += Stride(step);
                }
                if (leave) break;
                s.x -= W;
                s.y += 1;
            }
            if (!s.msg.empty()) return B;
        }
        return 24;
    }
};

void ExpectSameState(const EngineState& fast, const EngineState& model) {
    EXPECT_EQ(fast.msg, model.msg);
    EXPECT_EQ(fast.curtext, model.curtext);
    EXPECT_EQ(fast.curintext, model.curintext);
    EXPECT_EQ(fast.curbin, model.curbin);
    EXPECT_EQ(fast.STARTEDYET, model.STARTEDYET);
    EXPECT_EQ(fast.completedmsg, model.completedmsg);
    EXPECT_EQ(fast.headertext, model.headertext);
    EXPECT_EQ(fast.x, model.x);
    EXPECT_EQ(fast.y, model.y);
}

std::string RandomText(std::mt19937& rng, std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text.push_back(static_cast<char>(rng() % 256));
    return text;
}

std::string RandomPassword(std::mt19937& rng) {
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string password;
    const std::size_t length = 1 + rng() % 4;
    for (std::size_t i = 0; i < length; ++i) password.push_back(alphabet[rng() % alphabet.size()]);
    return password;
}

// Applies and reads `text` with the engine and with the model on the same random picture
// (the round's); both must leave the same pixels, variables and reports.
void CompareWithModel(int round, int W, int H, int level, const std::string& password,
                      const std::string& text, bool showAll) {
    SCOPED_TRACE(testing::Message()
                 << "round " << round << ": " << W << "x" << H << " level " << level << " password "
                 << password << " text length " << text.size() << (showAll ? " show all" : ""));
    MemoryPicture fast = MemoryPicture::Random(W, H, static_cast<std::uint32_t>(round));
    MemoryPicture slow = fast;
    const StepSequence steps(password);

    EngineState fastState;
    const ApplyReport report = Embed(fast.raster(), text, steps, level, fastState);
    Model model{{}, slow.raster(), steps.strides()};
    model.Apply(text, level);
    ASSERT_EQ(fast.words, slow.words);
    ExpectSameState(fastState, model.s);
    EXPECT_EQ(report.curtext, model.s.curtext);

    UnattendedRead host;
    host.showAll = showAll;
    // The window's variables carry over from the apply, as they do between commands.
    EngineState readState = fastState;
    const ReadReport read = Extract(fast.raster(), steps, readState, host);
    const int modelLevel = model.Read(showAll);
    ExpectSameState(readState, model.s);
    EXPECT_EQ(read.level, modelLevel);
}

TEST(ReferenceModelTest, ApplyAndReadMatchTheBitStringModel) {
    std::mt19937 rng(1215);
    for (int round = 0; round < 400; ++round) {
        const int W = 1 + static_cast<int>(rng() % 40);
        const int H = 1 + static_cast<int>(rng() % 30);
        const int level = 1 + static_cast<int>(rng() % 24);
        const std::string password = RandomPassword(rng);
        // Lengths from a few characters to more than the picture holds, to reach all three
        // ends of an apply.
        std::string text = RandomText(rng, 1 + rng() % 60);
        if (rng() % 4 == 0) text.erase(std::remove(text.begin(), text.end(), '\xA7'), text.end());
        if (text.empty()) text.push_back('x');
        const bool showAll = rng() % 5 == 0;
        ASSERT_NO_FATAL_FAILURE(CompareWithModel(round, W, H, level, password, text, showAll));
    }
}

// The engine decodes about 24576 bits at a time. Pictures of several times that, with rows
// of thousands of pixels, and texts that fill half of them to more than all, make one row
// span several of those pieces, and a message end (or a stray marker) fall anywhere among
// them.
TEST(ReferenceModelTest, LongRowsAndTextsMatchTheBitStringModel) {
    std::mt19937 rng(2410);
    for (int round = 0; round < 72; ++round) {
        const int level = 1 + round % 24;
        const int H = 1 + static_cast<int>(rng() % 3);
        const int W = static_cast<int>((24576 + rng() % 98304) / level / H) + 1;
        // Mostly one stride, which walks whole rows in one run.
        const std::string password = rng() % 3 == 0 ? RandomPassword(rng) : "A";
        const std::size_t room = static_cast<std::size_t>(W) * H * level / 8;
        std::string text = RandomText(rng, room / 2 + rng() % (room / 2 + room / 8));
        text.erase(std::remove(text.begin(), text.end(), '\xA7'), text.end());
        if (rng() % 3 == 0) text.insert(rng() % (text.size() + 1), 1, '\xA7');
        const bool showAll = rng() % 5 == 0;
        ASSERT_NO_FATAL_FAILURE(CompareWithModel(round, W, H, level, password, text, showAll));
    }
}

}  // namespace
}  // namespace zarvik
