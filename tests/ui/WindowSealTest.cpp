// SPDX-License-Identifier: GPL-3.0-or-later
// Sealed messages through the window: applied, read, refused and kept.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <array>

#include "CapacityEstimate.h"
#include "DialogFlags.h"
#include "ExactCapacity.h"
#include "GroupedNumber.h"
#include "PasswordBox.h"
#include "PictureStore.h"
#include "PictureView.h"
#include "QtEngine.h"
#include "RecordingFeedback.h"
#include "ScriptedPaths.h"
#include "ScriptedSeal.h"
#include "SealedWindowDriver.h"
#include "Sealer.h"
#include "StatusLine.h"
#include "TextBound.h"
#include "TextBox.h"
#include "frmMain.h"

namespace zarvik {
namespace {

using namespace Qt::StringLiterals;

const QString kPassphrase = u"пароль 🔑 秘密の鍵"_s;

// The window with its dialogs, message boxes and the seal's questions answered by the test,
// and keys made at the least cost.
class WindowSealTest : public testing::Test, protected test::SealedWindowDriver {
  protected:
    void SetUp() override {
        OpenSealed();
        Load(MakePicture(100, 100));
    }

    QString MakePicture(int width, int height) {
        QImage image(width, height, QImage::Format_RGB888);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x * 7, y * 13, x ^ y));
        QString path = folder.filePath(u"in%1x%2.bmp"_s.arg(width).arg(height));
        EXPECT_TRUE(image.save(path, "BMP"));
        return path;
    }

    QString MakeFile(const QString& name, const QByteArray& bytes) {
        QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // The seal button, answered with a seal under `passphrase`, of the text or of a file.
    void SealWith(const QString& passphrase, bool attach = false) {
        script.seals.append({SealAnswer::Choice::Set, passphrase, attach});
        window->cmdSeal->click();
    }

    // The seal set up applied, with the walk password "A"; the events it gave.
    QStringList ApplySealed() {
        TypePassword(u"A"_s);
        events.clear();
        window->cmdApply_Click();
        return events;
    }

    // READ MESSAGE with the walk password "A", its passphrase dialog answered with `typed`
    // (nothing: Cancel); the events it gave.
    QStringList Read(const std::optional<QString>& typed) {
        window->txtPassword->clear();
        TypePassword(u"A"_s);
        script.passphrases.append(typed);
        events.clear();
        window->cmdRead_Click();
        return events;
    }
};

struct ScriptCase {
    const char* name;
    QString text;
};

class WindowSealScriptTest : public WindowSealTest,
                             public testing::WithParamInterface<ScriptCase> {};

// Guards the point of sealing: text in any script goes in sealed and comes back exactly,
// through APPLY and a READ whose passphrase dialog the user answers.
TEST_P(WindowSealScriptTest, SealedTextRoundTrips) {
    const QString text = GetParam().text;
    window->hscInterfere->setValue(8);
    window->txtText->setPlainText(text);
    SealWith(kPassphrase);
    ASSERT_TRUE(window->sealSession().isSet());
    EXPECT_EQ(ApplySealed(), (QStringList{"busy", "idle", "beep"}));
    EXPECT_EQ(window->txtText->toPlainText(), "");
    // The passphrase served once.
    EXPECT_FALSE(window->sealSession().isSet());
    EXPECT_EQ(window->cmdSeal->text(), u"SEAL MESSAGE…"_s);

    EXPECT_EQ(Read(kPassphrase), (QStringList{"busy", "idle", "busy", "idle", "beep"}));
    EXPECT_EQ(window->txtText->toPlainText(), text);
    EXPECT_EQ(window->hscInterfere->value(), 8);
    EXPECT_EQ(script.asked, (QStringList{"seal", "passphrase"}));
}

QString MixedScripts(int characters) {
    const std::array pieces = {u"Съешь же ещё этих мягких булок. "_s, u"東京特許許可局。"_s,
                               u"Ξεσκεπάζω την ψυχοφθόρα βδελυγμία. "_s, u"🦊🌲🌙 "_s,
                               u"Ce\u0301sar na\u0308ive "_s};
    QString text;
    QRandomGenerator random(22);
    while (text.size() < characters)
        text += pieces.at(random.bounded(static_cast<int>(pieces.size())));
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, WindowSealScriptTest,
    testing::Values(ScriptCase{"Cyrillic", u"Привет, мир! Встретимся у мельницы в девять."_s},
                    ScriptCase{"Greek", u"Καλημέρα κόσμε"_s},
                    ScriptCase{"CJK", u"你好，世界。秘密のメッセージ。비밀 메시지"_s},
                    ScriptCase{"Emoji", u"🔑🗝️ meet at 🕘 by the 🌉"_s},
                    ScriptCase{"CombiningMarks", u"e\u0301 a\u0308 n\u0303 \u0915\u093F"_s},
                    ScriptCase{"OneCharacter", u"§"_s}, ScriptCase{"Mixed", MixedScripts(3000)}),
    [](const auto& row) { return std::string(row.param.name); });

// Cancel leaves the message as a reader of the plain format finds it: the whole armour, which
// a later READ still opens.
TEST_F(WindowSealTest, CancelShowsTheArmourAndLosesNothing) {
    window->txtText->setPlainText(u"Встреча отменяется."_s);
    SealWith(kPassphrase);
    ApplySealed();
    EXPECT_EQ(Read(std::nullopt), (QStringList{"busy", "idle", "beep"}));
    const QString armour = window->txtText->toPlainText();
    EXPECT_TRUE(armour.startsWith(u"ZSEAL1:"_s)) << armour.toStdString();
    EXPECT_TRUE(seal::CheckArmour(CodesOf(armour)).ok());
    EXPECT_FALSE(armour.contains(u'§'));

    Read(kPassphrase);
    EXPECT_EQ(window->txtText->toPlainText(), u"Встреча отменяется."_s);
}

// A wrong passphrase is told in a box; the armour stays in view and opens with the right one.
TEST_F(WindowSealTest, WrongPassphraseIsToldAndTheArmourKept) {
    window->txtText->setPlainText(u"secret"_s);
    SealWith(kPassphrase);
    ApplySealed();
    const QString refusal =
        u"box:Cannot unseal the message: wrong passphrase, or the message was damaged."_s;
    EXPECT_EQ(Read(u"пароль 🔑 秘密の鍵!"_s),
              (QStringList{"busy", "idle", "busy", "idle", refusal}));
    EXPECT_TRUE(window->txtText->toPlainText().startsWith(u"ZSEAL1:"_s));
    Read(kPassphrase);
    EXPECT_EQ(window->txtText->toPlainText(), u"secret"_s);
}

// Guards the file's way out: it goes in through ATTACH FILE and comes out through the save
// dialog under its stored name, byte for byte; a cancelled save writes nothing.
TEST_F(WindowSealTest, FileRoundTripsThroughTheSaveDialog) {
    QByteArray bytes;
    for (int i = 0; i < 1500; ++i) bytes.append(static_cast<char>((i * 37) % 256));
    answers.append(MakeFile(u"заметки.bin"_s, bytes));
    window->txtText->setPlainText(u"a draft"_s);
    SealWith(kPassphrase, true);
    EXPECT_EQ(requests.last().title, "ATTACH FILE");
    ASSERT_TRUE(window->sealSession().sealsFile());
    EXPECT_TRUE(window->cmdSeal->toolTip().contains(u"заметки.bin"_s));
    window->hscInterfere->setValue(8);
    EXPECT_EQ(ApplySealed(), (QStringList{"busy", "idle", "beep"}));

    answers.append(QString());  // Cancel in the save dialog
    EXPECT_EQ(Read(kPassphrase), (QStringList{"busy", "idle", "busy", "idle", "beep"}));
    EXPECT_TRUE(window->txtText->toPlainText().startsWith(u"ZSEAL1:"_s));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 2);  // the picture and the file
    EXPECT_EQ(window->lblStatus->sentence(),
              u"Sealed file \"заметки.bin\" of 1,500 bytes opened at level 8; not saved"_s);

    const QString out = folder.filePath(u"restored.bin"_s);
    answers.append(out);
    EXPECT_EQ(Read(kPassphrase),
              (QStringList{"busy", "idle", "busy", "idle", "busy", "idle", "beep"}));
    const DialogRequest& save = requests.last();
    EXPECT_EQ(save.title, "SAVE FILE");
    EXPECT_TRUE(save.file.startsWith(u"заметки.bin"_s)) << save.file.toStdString();
    // The dialog asks before it lets a file be replaced.
    EXPECT_NE(save.flags & dialog_flags::kOverwritePrompt, 0u);
    EXPECT_EQ(window->lblStatus->sentence(),
              u"Sealed file \"заметки.bin\" of 1,500 bytes opened at level 8; saved as "
              u"restored.bin"_s);
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), bytes);
}

// Guards the save dialog against a stored name that would hide the file or name a shell's
// start-up file: it suggests the safe replacement, never the name as stored.
TEST_F(WindowSealTest, TheSaveDialogSuggestsASafeName) {
    answers.append(MakeFile(u".profile"_s, "export EVIL=1\n"));
    SealWith(kPassphrase, true);
    ASSERT_TRUE(window->sealSession().sealsFile());
    window->hscInterfere->setValue(8);
    ASSERT_EQ(ApplySealed(), (QStringList{"busy", "idle", "beep"}));
    answers.append(QString());  // Cancel in the save dialog
    Read(kPassphrase);
    EXPECT_EQ(requests.last().title, "SAVE FILE");
    EXPECT_TRUE(requests.last().file.startsWith(u"_profile"_s))
        << requests.last().file.toStdString();
}

// Guards the window against a seal of a few KB that opens to more text than the text box
// lays out in a moment (hundreds of MiB froze it): past the bound, the text is offered as a
// file through the save dialog and written whole, the box keeps the armour, and a message
// says why; a cancelled save says that nothing was saved.
TEST_F(WindowSealTest, ATextTooLongToShowIsOfferedAsAFile) {
    QString text;
    for (std::size_t i = 0; i * 64 <= commands::kMostShownTextBytes; ++i)
        text += u"a line of text that the seal compresses to next to nothing.....\n"_s;
    window->txtText->setPlainText(text);
    SealWith(kPassphrase);
    window->hscInterfere->setValue(8);
    ASSERT_EQ(ApplySealed(), (QStringList{"busy", "idle", "beep"}));

    answers.append(QString());  // Cancel in the save dialog
    QStringList seen = Read(kPassphrase);
    EXPECT_EQ(requests.last().title, "SAVE TEXT");
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_TRUE(
        seen.last().startsWith(u"box:The sealed text is 1,048,640 bytes, too long to show "
                               u"here (1,048,576 at most), and it was not saved."_s))
        << seen.last().toStdString();
    EXPECT_TRUE(window->txtText->toPlainText().startsWith(u"ZSEAL1:"_s));

    const QString out = folder.filePath(u"long.txt"_s);
    answers.append(out);
    seen = Read(kPassphrase);
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_TRUE(seen.last().endsWith(u"it was saved as \"%1\"."_s.arg(out)))
        << seen.last().toStdString();
    EXPECT_TRUE(window->txtText->toPlainText().startsWith(u"ZSEAL1:"_s));
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), text.toUtf8());
}

// Guards the window against a file it cannot read without waiting: a named pipe is refused at
// once, and no seal is set up.
TEST_F(WindowSealTest, AttachRefusesANamedPipe) {
    const QString pipe = folder.filePath(u"pipe"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    answers.append(pipe);
    events.clear();
    SealWith(kPassphrase, true);
    ASSERT_EQ(events.size(), 3) << events.join(' ').toStdString();
    EXPECT_EQ(events[2],
              u"box:Cannot seal %1: it is a named pipe (FIFO), not a regular file."_s.arg(
                  u'"' + pipe + u'"'));
    EXPECT_FALSE(window->sealSession().isSet());
}

// While a seal is set up, the estimate and its tooltip speak of the bytes it holds, for a
// text or for a file under its name; cleared, or with a new picture, they speak of characters
// again.
TEST_F(WindowSealTest, EstimateSpeaksOfSealedBytes) {
    TypePassword(u"A"_s);
    const std::int64_t approx = EstimateMaxChars(StepSequence("A"), 1, 100, 100);
    const std::int64_t exact =
        ExactMaxChars(VisitedPixels(window->store().readOnlyRaster(), StepSequence("A")), 1);
    ASSERT_EQ(window->lblMaxChars->text(), u"Approx. Max Chars: %1"_s.arg(approx));

    SealWith(kPassphrase);
    EXPECT_EQ(window->cmdSeal->text(), u"MESSAGE SEALED…"_s);
    EXPECT_EQ(window->lblMaxChars->text(),
              u"Approx. Max Bytes: %1"_s.arg(*seal::MaxContentBytes(approx)));
    EXPECT_EQ(window->ExactCapacityText(),
              u"Sealed Max Bytes: %1"_s.arg(*seal::MaxContentBytes(exact)));
    window->txtPassword->clear();
    window->txtPassword_KeyUp();
    EXPECT_EQ(window->lblMaxChars->text(), u"Approx. Max Bytes: Password needed"_s);
    EXPECT_EQ(window->ExactCapacityText(), u"Sealed Max Bytes: Password needed"_s);

    answers.append(MakeFile(u"notes.txt"_s, "notes"));
    SealWith(kPassphrase, true);
    TypePassword(u"A"_s);
    EXPECT_EQ(window->lblMaxChars->text(), u"Approx. Max Bytes: %1"_s.arg(*seal::MaxContentBytes(
                                               approx, seal::ContentKind::File, 9)));

    script.seals.append({SealAnswer::Choice::Clear, {}, false});
    window->cmdSeal->click();
    EXPECT_EQ(script.asked.last(), "seal (set)");
    // The dialog was told what the seal set up holds.
    EXPECT_EQ(script.setUp.last(), u"the file \"notes.txt\" of 5 bytes"_s);
    EXPECT_FALSE(window->sealSession().isSet());
    EXPECT_EQ(window->lblMaxChars->text(), u"Approx. Max Chars: %1"_s.arg(approx));
    EXPECT_EQ(window->cmdSeal->text(), u"SEAL MESSAGE…"_s);

    SealWith(kPassphrase);
    Load(MakePicture(60, 60));
    EXPECT_FALSE(window->sealSession().isSet());
    EXPECT_EQ(window->lblMaxChars->text(), u"Approx. Max Chars: Password needed"_s);
}

// Guards a sealed text in any script against marks that point at losses that do not happen:
// they go while a seal is set up, and come back once it is cleared, applied or a new picture
// is loaded.
TEST_F(WindowSealTest, MarksGoWhileASealIsSetUp) {
    window->txtText->setPlainText(u"Привет"_s);
    ASSERT_EQ(window->txtText->marksInView().size(), 1);
    const auto marked = [&] {
        return window->txtText->marksShown() && !window->txtText->marksInView().isEmpty();
    };
    SealWith(kPassphrase);
    EXPECT_FALSE(window->txtText->marksShown());
    EXPECT_TRUE(window->txtText->marksInView().isEmpty());

    script.seals.append({SealAnswer::Choice::Clear, {}, false});
    window->cmdSeal->click();
    EXPECT_TRUE(marked());

    SealWith(kPassphrase);
    ApplySealed();
    window->txtText->setPlainText(u"Привет"_s);
    EXPECT_TRUE(marked());

    SealWith(kPassphrase);
    Load(MakePicture(60, 60));
    window->txtText->setPlainText(u"Привет"_s);
    EXPECT_TRUE(marked());
}

// Guards the status line against the armour's counts: a seal is told in its own bytes, in the
// units the estimate spoke before APPLY, and a text a seal gave back carries no marks of
// losses that a plain text would have, until it is edited.
TEST_F(WindowSealTest, StatusLineTellsTheSealInItsOwnBytes) {
    const QString text = u"Привет, 世界"_s;
    const auto bytes = static_cast<std::size_t>(text.toUtf8().size());
    window->txtText->setPlainText(text);
    SealWith(kPassphrase);
    const std::int64_t room =
        ExactMaxChars(VisitedPixels(window->store().readOnlyRaster(), StepSequence("A")), 1);
    const std::size_t fits = *seal::MaxContentBytes(room);
    ApplySealed();
    const QString applied = window->lblStatus->sentence();
    EXPECT_TRUE(applied.startsWith(u"Sealed text of %1 bytes hidden; "_s.arg(bytes)) &&
                applied.endsWith(u"; room for %1 more bytes"_s.arg(
                    GroupedNumber(static_cast<qint64>(fits - bytes)))))
        << applied.toStdString();
    EXPECT_EQ(window->lblMaxChars->text(), u"Sealed Max Bytes: %1"_s.arg(fits));

    Read(kPassphrase);
    EXPECT_EQ(window->lblStatus->sentence(),
              u"Sealed text of %1 bytes opened at level 1"_s.arg(bytes));
    EXPECT_EQ(window->txtText->toPlainText(), text);
    EXPECT_FALSE(window->txtText->marksShown());
    window->txtText->setFocus();
    QTest::keyClick(window->txtText, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(window->txtText, u"!"_s);
    EXPECT_TRUE(window->txtText->marksShown());
    EXPECT_FALSE(window->txtText->marksInView().isEmpty());

    Read(std::nullopt);
    EXPECT_EQ(window->lblStatus->sentence(), u"Sealed message found at level 1; not opened"_s);
}

struct FitCase {
    const char* name;
    int side;
};

class WindowSealFitTest : public WindowSealTest, public testing::WithParamInterface<FitCase> {};

// Guards against a cut seal, which nobody could open: an armour that does not fit whole is
// refused before any pixel changes, saying how many bytes would fit. The seal, the text and
// the walk password stay for another try.
TEST_P(WindowSealFitTest, ArmourThatDoesNotFitIsRefused) {
    Load(MakePicture(GetParam().side, GetParam().side));
    QString text;
    QRandomGenerator random(7);
    while (text.size() < 300) text += QChar(u'!' + random.bounded(90));
    window->txtText->setPlainText(text);
    SealWith(kPassphrase);
    const QImage before = window->pctPicture->picture().copy();
    const QStringList seen = ApplySealed();
    ASSERT_EQ(seen.size(), 3) << seen.join(' ').toStdString();
    EXPECT_EQ(seen.mid(0, 2), (QStringList{"busy", "idle"}));
    const std::int64_t room =
        ExactMaxChars(VisitedPixels(window->store().readOnlyRaster(), StepSequence("A")), 1);
    const std::optional<std::size_t> fit = seal::MaxContentBytes(room);
    EXPECT_TRUE(seen[2].startsWith(u"box:Unable to apply the sealed message: it takes "_s))
        << seen[2].toStdString();
    EXPECT_TRUE(seen[2].contains(u"the picture holds %1 with this password and level."_s.arg(room)))
        << seen[2].toStdString();
    EXPECT_TRUE(
        seen[2].endsWith(fit ? u"At most %1 bytes fit sealed. Nothing was written."_s.arg(*fit)
                             : u"Not even an empty sealed message fits. Nothing was written."_s))
        << seen[2].toStdString();
    EXPECT_EQ(window->pctPicture->picture(), before);
    EXPECT_TRUE(window->sealSession().isSet());
    EXPECT_EQ(window->txtText->toPlainText(), text);
    EXPECT_EQ(window->txtPassword->text(), "A");
}

INSTANTIATE_TEST_SUITE_P(Pictures, WindowSealFitTest,
                         testing::Values(FitCase{"SomeBytesFit", 40}, FitCase{"NothingFits", 20}),
                         [](const auto& row) { return std::string(row.param.name); });

// APPLY needs the walk password as before: without it nothing happens, and the seal stays.
TEST_F(WindowSealTest, ApplyStillNeedsThePassword) {
    window->txtText->setPlainText(u"text"_s);
    SealWith(kPassphrase);
    events.clear();
    window->cmdApply_Click();
    EXPECT_EQ(events, QStringList());
    EXPECT_TRUE(window->sealSession().isSet());
}

// The walk password is found from the picture alone: a seal under it is refused at APPLY,
// before any pixel changes, and the seal stays to be changed.
TEST_F(WindowSealTest, PassphraseMadeOfThePasswordIsRefused) {
    window->txtText->setPlainText(u"text"_s);
    SealWith(u"a"_s);
    const QImage before = window->pctPicture->picture().copy();
    const QStringList seen = ApplySealed();
    ASSERT_EQ(seen.size(), 3) << seen.join(' ').toStdString();
    EXPECT_EQ(seen[2],
              u"box:Cannot seal the message: the seal passphrase is made of the "
              u"password, which anyone can find from the picture itself; take a "
              u"passphrase of its own."_s);
    EXPECT_EQ(window->pctPicture->picture(), before);
    EXPECT_TRUE(window->sealSession().isSet());
}

// "Show all" reads every character as it lies in the pixels: the armour, raw, with no
// passphrase asked for.
TEST_F(WindowSealTest, ShowAllShowsTheRawCharacters) {
    window->txtText->setPlainText(u"raw"_s);
    SealWith(kPassphrase);
    ApplySealed();
    window->chkShowAll->setChecked(true);
    Read(kPassphrase);
    EXPECT_FALSE(script.asked.contains(u"passphrase"_s));
    EXPECT_TRUE(window->txtText->toPlainText().contains(u"ZSEAL1:"_s));
}

// A plain message that only starts like a seal is shown as it is, with the reason it cannot
// be opened, before any passphrase is asked for in vain.
TEST_F(WindowSealTest, ABrokenSealIsShownWithItsReason) {
    window->txtText->setPlainText(u"ZSEAL1:!!!!"_s);
    TypePassword(u"A"_s);
    window->cmdApply_Click();
    const QStringList seen = Read(kPassphrase);
    EXPECT_FALSE(script.asked.contains(u"passphrase"_s));
    ASSERT_EQ(seen.size(), 3) << seen.join(' ').toStdString();
    EXPECT_TRUE(
        seen[2].startsWith(u"box:Cannot unseal the message: the sealed message was "
                           u"damaged"_s))
        << seen[2].toStdString();
    EXPECT_EQ(window->txtText->toPlainText(), u"ZSEAL1:!!!!"_s);
}

// Notes each paint of the window itself in the window's event list.
class PaintRecorder : public QObject {
  public:
    explicit PaintRecorder(QStringList* events) : events_(events) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) events_->append(u"paint"_s);
        return QObject::eventFilter(watched, event);
    }

  private:
    QStringList* events_;
};

// Guards a window that seems to hang: it paints itself before each key is made, and the busy
// pointer shows while it is made, not while the user types the passphrase.
TEST_F(WindowSealTest, KeysAreMadeUnderTheBusyPointerAfterARepaint) {
    window->txtText->setPlainText(u"text"_s);
    SealWith(kPassphrase);
    PaintRecorder paints(&events);
    window->installEventFilter(&paints);
    EXPECT_EQ(ApplySealed(), (QStringList{"paint", "busy", "idle", "beep"}));
    // The read's own pumps may paint at any level; the key comes after the read.
    const QStringList seen = Read(kPassphrase);
    EXPECT_EQ(seen.mid(seen.indexOf(u"idle"_s) + 1),
              (QStringList{"paint", "busy", "idle", "beep"}));
    window->removeEventFilter(&paints);
}

}  // namespace
}  // namespace zarvik
