// SPDX-License-Identifier: GPL-3.0-or-later
// Windows-1252 codes to Unicode and back, for every code.
#include <gtest/gtest.h>

#include "Cp1252.h"

namespace zarvik {
namespace {

TEST(Cp1252Test, EveryCodeRoundTrips) {
    for (int code = 0; code < 256; ++code) {
        const char32_t ch = cp1252::ToUnicode(static_cast<std::uint8_t>(code));
        EXPECT_EQ(cp1252::FromUnicode(ch), code) << code;
    }
}

TEST(Cp1252Test, KnownCharacters) {
    EXPECT_EQ(cp1252::ToUnicode(0xA7), U'§');
    EXPECT_EQ(cp1252::ToUnicode(0x80), U'€');
    EXPECT_EQ(cp1252::ToUnicode(0x9F), U'Ÿ');
    EXPECT_EQ(cp1252::ToUnicode(0x81), U'\u0081');  // undefined code: its C1 control
    EXPECT_EQ(cp1252::ToUnicode('A'), U'A');
    EXPECT_EQ(cp1252::ToUnicode(0xFF), U'ÿ');
}

TEST(Cp1252Test, CharactersWithoutACodeBecomeQuestionMarks) {
    // U+0080 has no code: its place went to the euro sign.
    std::size_t unmapped = 0;
    EXPECT_EQ(cp1252::Encode(u"a€\u0080Ā😀§", &unmapped), std::string("a\x80???\xA7"));
    EXPECT_EQ(unmapped, 3u);
}

// Encoding a text takes a short cut for the characters that are their own code; across
// the whole basic plane it must agree with the code of each character on its own.
TEST(Cp1252Test, EncodingATextAgreesWithEachCharacterAlone) {
    std::u16string text;
    std::string expected;
    for (char32_t ch = 0; ch <= 0xFFFF; ++ch) {
        if (ch >= 0xD800 && ch <= 0xDFFF) continue;  // surrogates have their own test
        text.push_back(static_cast<char16_t>(ch));
        const int code = cp1252::FromUnicode(ch);
        expected.push_back(code < 0 ? '?' : static_cast<char>(code));
    }
    std::size_t unmapped = 0;
    EXPECT_EQ(cp1252::Encode(text, &unmapped), expected);
    EXPECT_EQ(unmapped, text.size() - 256);
}

TEST(Cp1252Test, DecodeThenEncodeIsIdentityForAllCodes) {
    std::string codes;
    for (int code = 0; code < 256; ++code) codes.push_back(static_cast<char>(code));
    std::size_t unmapped = 1;
    EXPECT_EQ(cp1252::Encode(cp1252::Decode(codes), &unmapped), codes);
    EXPECT_EQ(unmapped, 0u);
}

// Guards against a long message decoded other than code by code: every code at places
// across and past whole blocks, amid codes that are their own characters.
TEST(Cp1252Test, DecodesEveryCodeWhereverItStands) {
    for (const std::size_t before : {0, 1, 37, 63, 64, 100}) {
        std::string codes(before, 'a');
        for (int code = 0; code < 256; ++code) codes.push_back(static_cast<char>(code));
        codes.append(before % 7, 'z');
        const std::u16string text = cp1252::Decode(codes);
        ASSERT_EQ(text.size(), codes.size());
        for (std::size_t i = 0; i < codes.size(); ++i)
            ASSERT_EQ(text[i], cp1252::ToUnicode(static_cast<std::uint8_t>(codes[i])))
                << "code " << i - before << " after " << before;
    }
}

// Window text is UTF-16: a character outside the basic plane is two units but one
// character, one code and one place in a cut.
TEST(Cp1252Test, Utf16TextCountsCharactersNotUnits) {
    const std::u16string text =
        u"a😀§\xD800"
        u"b";  // an unpaired surrogate too
    std::size_t unmapped = 0;
    EXPECT_EQ(cp1252::Encode(text, &unmapped), std::string("a?\xA7?b"));
    EXPECT_EQ(unmapped, 2u);
    EXPECT_EQ(cp1252::Utf16Units(text, 2), 3u);
    EXPECT_EQ(cp1252::Utf16Units(text, 9), text.size());
    EXPECT_EQ(cp1252::Decode("\x80\xA7x"), u"€§x");
}

}  // namespace
}  // namespace zarvik
