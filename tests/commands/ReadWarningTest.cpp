// SPDX-License-Identifier: GPL-3.0-or-later
// Where a read says its message is in doubt: the first control character, wherever it lies.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ReadWarning.h"

namespace zarvik::commands {
namespace {

// Guards against a warning that names the wrong first control, or one that a typed text's
// tabs and line ends set off: controls at the edges of the blocks the search tests whole and
// past the last whole block, in a long message of typed text.
TEST(ReadWarningTest, NamesTheFirstControlCharacter) {
    std::string typed;
    while (typed.size() < 900) typed += "Typed text,\tline ends\r\nand all.\n";
    typed.resize(900);
    ReadOutcome read;
    read.report.end = ReadEnd::Found;
    read.codes = typed;
    EXPECT_EQ(ReadWarning(read, ConstRaster(), std::string_view()), QString());
    for (const std::size_t at : {0, 63, 64, 127, 500, 899}) {
        read.codes = typed;
        read.codes[at] = '\x01';
        read.codes[std::min<std::size_t>(at + 70, 899)] = '\x7F';
        EXPECT_TRUE(ReadWarning(read, ConstRaster(), std::string_view())
                        .contains(QStringLiteral("from character %1 on").arg(at + 1)))
            << "a control at " << at;
    }
}

}  // namespace
}  // namespace zarvik::commands
