// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <string>
#include <string_view>

#include "CliFixture.h"
#include "Content.h"
#include "SealTesting.h"
#include "Sealer.h"

namespace zarvik::test {

// A folder with a picture to seal in, and runs of the program with the walk password "A"
// (every pixel) and the seal passphrase in ZARVIK_PASSPHRASE.
//
// Sealing through the program costs a key at the full cost (64 MiB, 3 passes) for each hide
// and each read of its picture, so round trips go through it and the rest of the tests read
// seals made here at the least cost, which a reader takes from the seal itself. They are
// hidden byte for byte, as a plain text's codes, exactly as the program hides an armour.
inline constexpr const char* kPassphrase = "correct horse battery staple";

class SealTest : public CliTest {
  protected:
    void SetUp() override {
        CliTest::SetUp();
        ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("got")));
    }

    // The folder that read runs in, and so writes a sealed file to.
    QString Got() const { return Path(QStringLiteral("got")); }

    static RunPlace With(const QString& passphrase, const QString& folder = {}) {
        return {folder,
                {{QStringLiteral("ZARVIK_PASSPHRASE"), passphrase},
                 {QStringLiteral("ZARVIK_PASSWORD"), QString()}}};
    }

    static CliRun Hide(const QString& in, const QString& out, const QStringList& more,
                       const QByteArray& input = {},
                       const QString& passphrase = QString::fromLatin1(kPassphrase)) {
        return RunCliIn(With(passphrase),
                        QStringList{QStringLiteral("hide"), in, out, QStringLiteral("-p"),
                                    QStringLiteral("A"), QStringLiteral("--seal")} +
                            more,
                        input);
    }

    CliRun Read(const QString& picture, const QStringList& more = {},
                const QString& passphrase = QString::fromLatin1(kPassphrase)) {
        return RunCliIn(With(passphrase, Got()),
                        QStringList{QStringLiteral("read"), picture, QStringLiteral("-p"),
                                    QStringLiteral("A")} +
                            more);
    }

    // `codes` hidden as a plain text's codes in a new picture of its own; its path.
    QString HideCodes(const std::string& codes, const QString& name = QStringLiteral("s.bmp")) {
        const QString in = MakePicture(120, 90, QStringLiteral("plain-") + name);
        QString out = Path(name);
        const QString text =
            MakeFile(QStringLiteral("codes-") + name, QByteArray::fromStdString(codes));
        const CliRun hidden =
            RunCli({QStringLiteral("hide"), in, out, QStringLiteral("-p"), QStringLiteral("A"),
                    QStringLiteral("-l"), QStringLiteral("auto"), QStringLiteral("--raw"),
                    QStringLiteral("-f"), text});
        EXPECT_EQ(hidden.status, 0) << testing::PrintToString(hidden);
        return out;
    }

    // A seal at the least cost, hidden in a picture of its own.
    QString HideQuickSeal(const seal::Content& content, std::string_view passphrase = kPassphrase,
                          const QString& name = QStringLiteral("s.bmp")) {
        const seal::SealResult sealed = seal::Seal(content, passphrase, seal::test::kTestCost);
        EXPECT_TRUE(sealed.ok()) << sealed.problem.message();
        return HideCodes(sealed.armour, name);
    }
};

}  // namespace zarvik::test
