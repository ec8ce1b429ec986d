// SPDX-License-Identifier: GPL-3.0-or-later
// Hidden messages through the window: chosen in the seal dialog, applied without a password,
// opened from READ MESSAGE with an empty password box, and a lossy picture scaled down.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "HiddenWords.h"
#include "PassphraseDialog.h"
#include "PasswordBox.h"
#include "PictureStore.h"
#include "QtPictures.h"
#include "RecordingFeedback.h"
#include "ScriptedPaths.h"
#include "ScriptedSeal.h"
#include "SealDialog.h"
#include "SealedWindowDriver.h"
#include "SecretField.h"
#include "StatusLine.h"
#include "TextBox.h"
#include "Typing.h"
#include "frmMain.h"

namespace zarvik {
namespace {

using namespace Qt::StringLiterals;

const QString kPassphrase = u"пароль 🔑 秘密の鍵 hidden"_s;
const QString kDecoyPassphrase = u"a second phrase for the decoy"_s;

using test::Type;

// Guards the choice of how the message travels: the decoy and the lossy picture's size are a
// hidden message's only, a decoy needs a passphrase of its own, and the answer says it all.
TEST(HiddenDialogTest, HiddenTakesADecoyUnderItsOwnPassphrase) {
    SealDialog dialog(nullptr, false, [] { return std::optional<SealFile>(); });
    EXPECT_TRUE(dialog.optSealed->isChecked());
    EXPECT_FALSE(dialog.fraDecoy->isEnabled());
    EXPECT_FALSE(dialog.chkKeepSize->isEnabled());
    Type(dialog.txtPassphrase, kPassphrase);
    Type(dialog.txtAgain, kPassphrase);
    EXPECT_TRUE(dialog.cmdOk->isEnabled());

    dialog.optHidden->setChecked(true);
    EXPECT_TRUE(dialog.fraDecoy->isEnabled());
    EXPECT_TRUE(dialog.chkKeepSize->isEnabled());
    EXPECT_FALSE(dialog.chkKeepSize->toolTip().isEmpty());
    dialog.fraDecoy->setChecked(true);
    EXPECT_FALSE(dialog.cmdOk->isEnabled());
    EXPECT_EQ(dialog.lblProblem->text(), u"Type the decoy's passphrase, or untick the decoy."_s);
    Type(dialog.txtDecoyPassphrase, kPassphrase);
    EXPECT_FALSE(dialog.cmdOk->isEnabled());
    EXPECT_EQ(dialog.lblProblem->text(), u"The decoy needs a passphrase of its own."_s);
    dialog.txtDecoyPassphrase->clear();
    Type(dialog.txtDecoyPassphrase, kDecoyPassphrase);
    Type(dialog.txtDecoy, u"shopping list"_s);
    dialog.chkKeepSize->setChecked(true);
    EXPECT_TRUE(dialog.cmdOk->isEnabled());

    dialog.accept();
    SealAnswer answer = dialog.TakeAnswer();
    EXPECT_EQ(answer.choice, SealAnswer::Choice::Set);
    EXPECT_TRUE(answer.hidden);
    EXPECT_TRUE(answer.keepSize);
    EXPECT_EQ(answer.decoyText, std::optional<std::string>("shopping list"));
    ASSERT_TRUE(answer.decoyPassphrase.has_value());
    EXPECT_EQ(answer.decoyPassphrase->view(), kDecoyPassphrase.toStdString());
    EXPECT_TRUE(dialog.txtDecoyPassphrase->text().isEmpty());
}

class WindowHiddenTest : public testing::Test, protected test::SealedWindowDriver {
  protected:
    void SetUp() override { OpenSealed(); }

    void Load(const QString& name, const char* format, int width, int height) {
        const QString path = folder.filePath(name);
        ASSERT_TRUE(test::NoisePicture(width, height, 5).save(path, format, 95));
        WindowDriver::Load(path);
    }

    // The seal button answered with a hidden message, then APPLY with the password box empty.
    void ApplyHidden(const QString& text, std::optional<QString> decoy = std::nullopt,
                     bool keepSize = false) {
        script.seals.append({SealAnswer::Choice::Set, kPassphrase, false, true, std::move(decoy),
                             kDecoyPassphrase, keepSize});
        window->cmdSeal->click();
        EXPECT_TRUE(window->lblMaxChars->text().startsWith(u"Hidden Max Bytes: "_s))
            << window->lblMaxChars->text().toStdString();
        window->txtText->setPlainText(text);
        events.clear();
        window->cmdApply_Click();
    }

    // READ MESSAGE with the password box empty, and the offer answered with `typed`.
    void OpenHidden(const QString& typed) {
        window->txtPassword->clear();
        events.clear();
        window->cmdRead_Click();
        PassphraseDialog* offer = window->sealSession().hiddenOffer();
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->windowTitle(), u"OPEN A HIDDEN MESSAGE"_s);
        Type(offer->txtPassphrase, typed);
        offer->accept();
    }
};

TEST_F(WindowHiddenTest, HiddenWithoutPasswordOpensOnlyWithItsPassphrase) {
    Load(u"in.png"_s, "PNG", 128, 96);
    ApplyHidden(u"встреча в полдень 🕛 正午"_s, u"the decoy"_s);
    EXPECT_TRUE(window->lblStatus->sentence().startsWith(u"Hid the message"_s))
        << window->lblStatus->sentence().toStdString();
    EXPECT_TRUE(window->txtText->toPlainText().isEmpty());
    EXPECT_EQ(window->sealSession().isSet(), false);  // a passphrase serves one APPLY

    OpenHidden(kPassphrase);
    EXPECT_EQ(window->txtText->toPlainText(), u"встреча в полдень 🕛 正午"_s);
    EXPECT_TRUE(window->lblStatus->sentence().startsWith(u"Opened the hidden message"_s));
    OpenHidden(kDecoyPassphrase);
    EXPECT_EQ(window->txtText->toPlainText(), u"the decoy"_s);
    OpenHidden(u"not the one"_s);
    EXPECT_EQ(events.last(), u"box:No hidden message opens with this passphrase."_s);
}

TEST_F(WindowHiddenTest, ReadWithEmptyBoxStillBeepsAndCancelChangesNothing) {
    Load(u"in.png"_s, "PNG", 48, 32);
    window->txtText->setPlainText(u"kept"_s);
    events.clear();
    window->cmdRead_Click();
    EXPECT_EQ(events, QStringList{u"beep"_s});
    ASSERT_NE(window->sealSession().hiddenOffer(), nullptr);
    window->sealSession().hiddenOffer()->reject();
    EXPECT_EQ(window->txtText->toPlainText(), u"kept"_s);
    EXPECT_EQ(events, QStringList{u"beep"_s});
}

TEST_F(WindowHiddenTest, JpegPictureIsScaledDownAndSaidSo) {
    Load(u"photo.jpg"_s, "JPEG", 128, 96);
    ApplyHidden(u"hi"_s);
    EXPECT_EQ(window->store().W(), 64);
    EXPECT_EQ(window->store().H(), 48);
    EXPECT_TRUE(window->lblStatus->sentence().contains(u"scaled down by 2"_s))
        << window->lblStatus->sentence().toStdString();
    OpenHidden(kPassphrase);
    EXPECT_EQ(window->txtText->toPlainText(), u"hi"_s);
}

TEST_F(WindowHiddenTest, KeepingAJpegPicturesSizeWarnsWhy) {
    Load(u"photo.jpg"_s, "JPEG", 64, 48);
    ApplyHidden(u"hi"_s, std::nullopt, true);
    EXPECT_EQ(window->store().W(), 64);
    ASSERT_FALSE(events.isEmpty());
    const QString box = events.filter(u"box:"_s).value(0);
    EXPECT_TRUE(box.contains(u"kept at its size"_s)) << box.toStdString();
    EXPECT_TRUE(box.contains(u"compatibility test"_s));
    OpenHidden(kPassphrase);
    EXPECT_EQ(window->txtText->toPlainText(), u"hi"_s);
}

}  // namespace
}  // namespace zarvik
