#include <gtest/gtest.h>

#include "PasswordBox.h"
#include "PasswordRules.h"

namespace zarvik {
namespace {

// Every character is admitted, raised or refused exactly as the window's password box
// treats it when typed (backspace aside, which edits rather than types).
TEST(PasswordRulesTest, AgreesWithThePasswordBoxOnEveryCharacter) {
    for (char32_t ch = 1; ch < 0x250; ++ch) {
        if (ch == 8) continue;
        const Password password = ParsePassword(QString::fromUcs4(&ch, 1));
        const int typed = PasswordBox::FilterKey(static_cast<int>(ch), 0, 100);
        if (typed == 0) {
            EXPECT_FALSE(password.problem.isEmpty()) << "U+" << std::hex << static_cast<int>(ch);
            EXPECT_EQ(password.codes, "");
        } else {
            EXPECT_TRUE(password.problem.isEmpty()) << "U+" << std::hex << static_cast<int>(ch);
            EXPECT_EQ(password.codes, std::string(1, static_cast<char>(typed)));
        }
    }
}

TEST(PasswordRulesTest, RaisesSmallLettersAndNamesTheFirstRefusedCharacter) {
    EXPECT_EQ(ParsePassword(QStringLiteral("abc9XYZ0")).codes, "ABC9XYZ0");
    for (const auto& [typed, named] :
         {std::pair{QStringLiteral("AB\tC"), QStringLiteral("\"\t\" (U+0009)")},
          std::pair{QStringLiteral("\u00C4RGER"), QStringLiteral("\"\u00C4\" (U+00C4)")},
          std::pair{QStringLiteral("ok\U0001F511"), QStringLiteral("\"\U0001F511\" (U+1F511)")},
          std::pair{QStringLiteral("A_B-C"), QStringLiteral("\"_\" (U+005F)")}}) {
        const Password password = ParsePassword(typed);
        EXPECT_TRUE(password.problem.endsWith(QStringLiteral("not ") + named))
            << password.problem.toStdString();
        EXPECT_EQ(password.codes, "");
    }
    EXPECT_EQ(ParsePassword(QString()).problem, QStringLiteral("the password is empty"));
}

// The window sets the box's limit to W - 4 when a picture is loaded.
TEST(PasswordRulesTest, LengthLimitIsTheBoxs) {
    for (const int width : {1, 4, 5, 6, 10, 300}) {
        for (int length = 1; length <= width + 1; ++length) {
            const bool boxTakesIt = PasswordBox::FilterKey('A', length - 1, width - 4) != 0;
            EXPECT_EQ(PasswordLengthProblem(length, width).isEmpty(), boxTakesIt)
                << length << " characters, " << width << " pixels wide";
        }
    }
}

}  // namespace
}  // namespace zarvik
