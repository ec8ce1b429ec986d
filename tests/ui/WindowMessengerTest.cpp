// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures for messengers through the window: chosen in the seal dialog, made by APPLY with
// no password, written by SAVE IMAGE as the one JPEG the window saves, and opened from READ
// MESSAGE with an empty password box once the JPEG is loaded.
#include <gtest/gtest.h>

#include <QColor>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "Capacity.h"
#include "MessengerWords.h"
#include "PassphraseDialog.h"
#include "PasswordBox.h"
#include "PictureStore.h"
#include "QtEngine.h"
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

const QString kPassphrase = u"a lantern over the harbour, 港の灯り"_s;
const QString kNote = u"Meet at the old bridge at six. До встречи!"_s;

using test::Type;

// The choice is where the seal is set up, says what it protects and what it does not, and
// takes the JPEG's long side.
TEST(MessengerDialogTest, ForMessengersSaysWhatItProtectsAndTakesASize) {
    SealDialog dialog(nullptr, false, [] { return std::optional<SealFile>(); });
    bool said = false;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        said = said || label->text().startsWith(messenger_words::ForMessengersSentence());
    EXPECT_TRUE(said);
    EXPECT_TRUE(
        messenger_words::ForMessengersSentence().contains(u"survives being sent as a photo"));
    EXPECT_TRUE(messenger_words::ForMessengersSentence().contains(u"can tell that the picture"));
    EXPECT_FALSE(dialog.cboSize->isEnabled());
    dialog.optMessenger->setChecked(true);
    EXPECT_TRUE(dialog.cboSize->isEnabled());
    EXPECT_EQ(dialog.windowTitle(), u"SEAL FOR MESSENGERS"_s);
    dialog.cboSize->setCurrentIndex(1);
    Type(dialog.txtPassphrase, kPassphrase);
    Type(dialog.txtAgain, kPassphrase);
    ASSERT_TRUE(dialog.cmdOk->isEnabled());
    dialog.accept();
    const SealAnswer answer = dialog.TakeAnswer();
    EXPECT_TRUE(answer.messenger);
    EXPECT_FALSE(answer.hidden);
    EXPECT_EQ(answer.longSide, 1600);
}

class WindowMessengerTest : public testing::Test, protected test::SealedWindowDriver {
  protected:
    void SetUp() override { OpenSealed(); }
};

TEST_F(WindowMessengerTest, SaveWritesTheJpegAndReadOpensItWithoutAPassword) {
    const QString in = folder.filePath(u"in.png"_s);
    ASSERT_TRUE(test::NoisePicture(640, 400, 5).save(in, "PNG"));
    Load(in);
    script.seals.append(
        {SealAnswer::Choice::Set, kPassphrase, false, false, std::nullopt, {}, false, true});
    window->cmdSeal->click();
    EXPECT_EQ(window->cmdSeal->text(), u"FOR MESSENGERS\u2026"_s);
    EXPECT_TRUE(window->lblMaxChars->text().startsWith(u"Survive messengers: "_s))
        << window->lblMaxChars->text().toStdString();
    window->txtText->setPlainText(kNote);
    window->txtPassword->clear();

    // SAVE IMAGE makes the JPEG when APPLY has not, and offers only .jpg.
    const QString out = folder.filePath(u"sent.jpg"_s);
    answers.append(out);
    events.clear();
    window->cmdSave_Click();
    ASSERT_FALSE(requests.isEmpty());
    EXPECT_TRUE(requests.last().filter.contains(u"*.jpg"_s));
    EXPECT_FALSE(requests.last().filter.contains(u"*.bmp"_s));
    EXPECT_TRUE(window->lblStatus->sentence().startsWith(u"Saved for messengers: sent.jpg."_s))
        << window->lblStatus->sentence().toStdString() << events.join(u'|').toStdString();
    EXPECT_TRUE(test::ReadAll(out).startsWith("\xFF\xD8\xFF"));

    // The JPEG as loaded, an empty password box: READ offers to open it.
    window->txtText->setPlainText(QString());
    Load(out);
    events.clear();
    window->cmdRead_Click();
    PassphraseDialog* offer = window->sealSession().hiddenOffer();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->windowTitle(), u"OPEN A MESSAGE FOR MESSENGERS"_s);
    Type(offer->txtPassphrase, kPassphrase);
    offer->accept();
    EXPECT_EQ(window->txtText->toPlainText(), kNote);
    EXPECT_TRUE(window->lblStatus->sentence().startsWith(u"Opened the message for messengers"_s))
        << window->lblStatus->sentence().toStdString();

    // Another passphrase opens nothing, and the box says so as a sentence of its own.
    window->cmdRead_Click();
    offer = window->sealSession().hiddenOffer();
    ASSERT_NE(offer, nullptr);
    Type(offer->txtPassphrase, u"not the one"_s);
    offer->accept();
    EXPECT_TRUE(
        events.last().startsWith(u"box:No message for messengers opens with this passphrase"_s))
        << events.last().toStdString();
}

// The capacity label tells what this picture in particular carries: its size's figure, said
// to be measured, at once, and the picture's own once the measurement ends; a flat picture,
// whose size would carry a message, carries none.
TEST_F(WindowMessengerTest, TheLabelTellsWhatThisPictureCarriesOnceMeasured) {
    const QString noisy = folder.filePath(u"noisy.png"_s);
    const QString flat = folder.filePath(u"flat.png"_s);
    ASSERT_TRUE(test::NoisePicture(640, 400, 9).save(noisy, "PNG"));
    QImage plain(640, 400, QImage::Format_RGB888);
    plain.fill(QColor(120, 160, 210));
    ASSERT_TRUE(plain.save(flat, "PNG"));
    ASSERT_GT(commands::MessengerRoom(640, 400, 1280), 0u);

    const auto settled = [&](const QString& wanted) {
        for (int wait = 0; wait < 1000 && window->lblMaxChars->text() != wanted; ++wait)
            QTest::qWait(10);
        return window->lblMaxChars->text();
    };
    const QString measuring = messenger_words::ShortSurvivingBytesMeasuring(640, 400, 1280);
    for (const QString& path : {noisy, flat}) {
        SCOPED_TRACE(path.toStdString());
        // A new picture clears the seal: it is set up again for each.
        Load(path);
        script.seals.append(
            {SealAnswer::Choice::Set, kPassphrase, false, false, std::nullopt, {}, false, true});
        window->cmdSeal->click();
        EXPECT_EQ(window->lblMaxChars->text(), measuring);
        const std::size_t room =
            commands::MessengerRoom(ReadOnlyRasterOf(window->store().picture()), 1280);
        EXPECT_EQ(room > 0, path == noisy);
        EXPECT_EQ(settled(messenger_words::ShortPictureSurvivingBytes(room)),
                  messenger_words::ShortPictureSurvivingBytes(room));
    }
}

// A size chosen while the last one is still measured is measured next, and its figure is the
// one the label ends with.
TEST_F(WindowMessengerTest, TheLabelEndsWithTheSizeChosenLast) {
    const QString in = folder.filePath(u"in.png"_s);
    ASSERT_TRUE(test::NoisePicture(2000, 300, 4).save(in, "PNG"));
    Load(in);
    for (int longSide : {1280, 1600}) {
        script.seals.append({SealAnswer::Choice::Set,
                             kPassphrase,
                             false,
                             false,
                             std::nullopt,
                             {},
                             false,
                             true,
                             longSide});
        window->cmdSeal->click();
    }
    EXPECT_EQ(window->lblMaxChars->text(),
              messenger_words::ShortSurvivingBytesMeasuring(2000, 300, 1600));
    const QString wanted = messenger_words::ShortPictureSurvivingBytes(
        commands::MessengerRoom(ReadOnlyRasterOf(window->store().picture()), 1600));
    for (int wait = 0; wait < 1000 && window->lblMaxChars->text() != wanted; ++wait)
        QTest::qWait(10);
    EXPECT_EQ(window->lblMaxChars->text(), wanted);
    EXPECT_NE(wanted, messenger_words::ShortPictureSurvivingBytes(commands::MessengerRoom(
                          ReadOnlyRasterOf(window->store().picture()), 1280)));
}

// Without the mode, a .jpg name is refused as ever, and the refusal says where the mode is.
TEST_F(WindowMessengerTest, AJpegNameWithoutTheModeSaysWhereToFindIt) {
    const QString in = folder.filePath(u"in.png"_s);
    ASSERT_TRUE(test::NoisePicture(64, 48, 5).save(in, "PNG"));
    Load(in);
    answers.append(folder.filePath(u"out.jpg"_s));
    events.clear();
    window->cmdSave_Click();
    ASSERT_FALSE(events.isEmpty());
    EXPECT_TRUE(events.last().startsWith(u"box:"_s));
    EXPECT_TRUE(events.last().contains(u"\u201CFor messengers\u201D under SEAL MESSAGE"_s))
        << events.last().toStdString();
    EXPECT_FALSE(QFile::exists(folder.filePath(u"out.jpg"_s)));
}

}  // namespace
}  // namespace zarvik
