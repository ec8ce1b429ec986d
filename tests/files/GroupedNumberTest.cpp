// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QLocale>
#include <limits>

#include "GroupedNumber.h"

namespace zarvik {
namespace {

// Guards numbers in messages: grouped by thousands with commas, whatever the user's locale.
TEST(GroupedNumberTest, GroupsByThousandsOnEveryMachine) {
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(GroupedNumber(0), QStringLiteral("0"));
    EXPECT_EQ(GroupedNumber(999), QStringLiteral("999"));
    EXPECT_EQ(GroupedNumber(1000), QStringLiteral("1,000"));
    EXPECT_EQ(GroupedNumber(-1234567), QStringLiteral("-1,234,567"));
    EXPECT_EQ(GroupedNumber(std::numeric_limits<qint64>::max()),
              QStringLiteral("9,223,372,036,854,775,807"));
    QLocale::setDefault(QLocale::c());
}

}  // namespace
}  // namespace zarvik
