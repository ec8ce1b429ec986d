// SPDX-License-Identifier: GPL-3.0-or-later
// A read from rows fetched one at a time against the read of the whole raster.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Embedder.h"
#include "EngineState.h"
#include "ExactCapacity.h"
#include "Extractor.h"
#include "MemoryPicture.h"
#include "RecordingProgress.h"
#include "RowSource.h"
#include "TestNames.h"
#include "UnattendedRead.h"

namespace zarvik {
namespace {

using test::MemoryPicture;

// Rows handed out as a file's would be: each copied into a buffer of its own, and the row
// handed out before scribbled over, so that a read that kept using a row after asking for
// the next reads noise. Notes the lowest row never asked for.
// NOLINTNEXTLINE(cppcoreguidelines-virtual-class-destructor)
class ScribbledRows final : public RowSource {
  public:
    explicit ScribbledRows(const ConstRaster& raster) : raster_(raster) {}
    int width() const override { return raster_.width(); }
    int height() const override { return raster_.height(); }
    const std::uint32_t* Row(int y) override {
        std::fill(handed_.begin(), handed_.end(), 0xFF5A5A5Au);
        handed_.swap(fresh_);
        const std::uint32_t* row = raster_.row(y);
        handed_.assign(row, row + raster_.width());
        reached = std::max(reached, y + 1);
        ++asked;
        return handed_.data();
    }
    int reached = 0;  // rows 0 to reached - 1 hold every row asked for
    int asked = 0;

  private:
    ConstRaster raster_;
    std::vector<std::uint32_t> handed_;
    std::vector<std::uint32_t> fresh_;
};

struct ReadCase {
    std::string name;
    int width;
    int height;
    std::string password;
    int level;           // the text's; 0: none hidden
    std::int64_t chars;  // of text; -1: as many as fit
    bool showAll = false;
};
using test::PrintTo;

class FetchedRowsReadTest : public testing::TestWithParam<ReadCase> {};

struct Read {
    ReadReport report;
    std::string msg;
    std::vector<LevelOutcome> outcomes;
    std::vector<double> progress;
};

template <class Rows>
Read ReadFrom(Rows& rows, const ReadCase& c) {
    EngineState state;
    UnattendedRead host(c.showAll);
    test::RecordingProgress progress(300);
    Read read;
    read.report = Extract(rows, StepSequence(c.password), state, host, &progress);
    read.msg = state.msg;
    read.outcomes = host.outcomes;
    read.progress = progress.fractions;
    return read;
}

TEST_P(FetchedRowsReadTest, ReadsAsTheWholeRaster) {
    const ReadCase& c = GetParam();
    MemoryPicture picture = MemoryPicture::Random(c.width, c.height, 11);
    if (c.level > 0) {
        const std::int64_t visited =
            *VisitedPixels(c.width, c.height, StepSequence(c.password), {});
        const std::int64_t chars = c.chars < 0 ? ExactMaxChars(visited, c.level) : c.chars;
        std::string text;
        for (std::int64_t i = 0; i < chars; ++i) text.push_back(static_cast<char>('A' + i % 50));
        EngineState state;
        ASSERT_EQ(Embed(picture.raster(), text, StepSequence(c.password), c.level, state).end,
                  ApplyEnd::AllApplied);
    }
    const ConstRaster whole = picture.raster();
    const Read expected = ReadFrom(whole, c);
    ScribbledRows rows(whole);
    const Read fetched = ReadFrom(rows, c);
    EXPECT_EQ(fetched.report.end, expected.report.end);
    EXPECT_EQ(fetched.report.level, expected.report.level);
    EXPECT_EQ(fetched.report.messageBox, expected.report.messageBox);
    EXPECT_EQ(fetched.msg, expected.msg);
    ASSERT_EQ(fetched.outcomes.size(), expected.outcomes.size());
    for (std::size_t i = 0; i < expected.outcomes.size(); ++i) {
        EXPECT_EQ(fetched.outcomes[i].failedAt, expected.outcomes[i].failedAt);
        EXPECT_EQ(fetched.outcomes[i].headerMatched, expected.outcomes[i].headerMatched);
        EXPECT_EQ(fetched.outcomes[i].textLength, expected.outcomes[i].textLength);
        EXPECT_EQ(fetched.outcomes[i].complete, expected.outcomes[i].complete);
    }
    EXPECT_EQ(fetched.progress, expected.progress);
    EXPECT_GT(rows.asked, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Reads, FetchedRowsReadTest,
    testing::Values(ReadCase{"ShortTextLevel1", 60, 40, "K7", 1, 20},
                    ReadCase{"ShortTextLevel3UniformStride", 61, 40, "B", 3, 35},
                    ReadCase{"Level13", 50, 30, "QZ3", 13, 40},
                    ReadCase{"Level24", 50, 30, "A", 24, 200},
                    ReadCase{"FillsTheWalkLevel1", 37, 23, "C5", 1, -1},
                    ReadCase{"FillsTheWalkLevel8", 37, 23, "A", 8, -1},
                    // Five pixels wide: a block of the walk, and its replay, span many rows.
                    ReadCase{"NarrowColumn", 5, 900, "A", 2, 300},
                    ReadCase{"NarrowColumnMixedStrides", 6, 700, "ABC", 5, 120},
                    ReadCase{"NoTextAtAnyLevel", 40, 40, "K7", 0, 0},
                    ReadCase{"ShowAllReadsTheWholeWalk", 40, 40, "DA", 2, 30, true},
                    ReadCase{"ShowAllWithoutText", 33, 21, "A", 0, 0, true}),
    test::ByName());

// Every level starts at the top-left pixel, and a text that ends in the first row is read
// from the first rows alone (the few that the walk's first blocks take), however tall the
// picture.
TEST(FetchedRowsReadTest, TextInTheFirstRowsReadsTheSameRowsOfAnyPicture) {
    std::vector<int> reached;
    for (const int height : {5, 5000}) {
        MemoryPicture picture = MemoryPicture::Random(300, height, 5);
        EngineState state;
        ASSERT_EQ(Embed(picture.raster(), "hello", StepSequence("K7"), 4, state).end,
                  ApplyEnd::AllApplied);
        ScribbledRows rows(picture.raster());
        UnattendedRead host;
        EngineState read;
        EXPECT_EQ(Extract(rows, StepSequence("K7"), read, host).end, ReadEnd::Found);
        EXPECT_EQ(read.msg, "hello");
        reached.push_back(rows.reached);
    }
    EXPECT_EQ(reached.front(), reached.back());
    EXPECT_LE(reached.back(), 3);
}

}  // namespace
}  // namespace zarvik
