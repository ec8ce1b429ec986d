// SPDX-License-Identifier: GPL-3.0-or-later
// The program's one window: its controls, their layout and what each command does.
#include "frmMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QHelpEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <new>

#include "Apply.h"
#include "CapacityEstimate.h"
#include "Captions.h"
#include "CommonDialog.h"
#include "ExactCapacity.h"
#include "ExactCapacityTip.h"
#include "FocusMark.h"
#include "FocusReturn.h"
#include "GroupedNumber.h"
#include "HiddenWords.h"
#include "LevelBar.h"
#include "MessengerWords.h"
#include "PasswordBox.h"
#include "PasswordRule.h"
#include "PictureFormats.h"
#include "PictureStore.h"
#include "PictureView.h"
#include "ProgressShape.h"
#include "ProgressTrack.h"
#include "QtEngine.h"
#include "QtFeedback.h"
#include "ReadHint.h"
#include "ReadWarning.h"
#include "Sentence.h"
#include "SettledName.h"
#include "StatusLine.h"
#include "StepSequence.h"
#include "TextBox.h"
#include "VisualBell.h"
#include "WindowWords.h"

namespace zarvik {
namespace {

constexpr int kProgressRestTwips = 12;
// The status line's row under the progress track moves the rows of buttons down by its height
// and a gap, and the panel and the window grow by as much.
constexpr int kStatusRoom = 264;
constexpr int kPanelTop = 2880;
constexpr int kInnerWidth = 3612;
// The seal button's row, below the others.
constexpr int kSealRoom = 600;
constexpr int kInnerHeight = 7620 + kSealRoom + kStatusRoom;
// A window shorter than the layout takes the room from the picture, down to this much above
// the panel; it scrolls what still does not fit. It is never shorter than the least height.
constexpr int kLeastPictureRoom = 576;
constexpr int kLeastHeight = 2400;
// Up to this level the low bits a text takes change a pixel's colours too little to see; above
// it the change may show.
constexpr int kLowLevels = 4;

QString Words(const std::string& text) { return QString::fromStdString(text); }

// A control named as the window's code knows it. Controls without a caption of their own carry
// a name for assistive tools; the others go by what they show.
template <class Control>
Control* Make(QWidget* parent, const QString& objectName, const QString& accessibleName = {}) {
    auto* control = new Control(parent);
    control->setObjectName(objectName);
    control->setAccessibleName(accessibleName);
    return control;
}

}  // namespace

frmMain::frmMain(std::unique_ptr<Feedback> feedback, std::unique_ptr<CommonDialog> dialogs,
                 SealOptions sealOptions, Embedding plainEmbedding)
    : twips_(Twips::ForScreen(screen())),
      feedback_(std::move(feedback)),
      plainEmbedding_(plainEmbedding) {
    if (!feedback_) feedback_ = std::make_unique<QtFeedback>(this);
    // The window's load: the one dialog service it keeps for its whole life.
    cComDlg_ = dialogs ? std::move(dialogs) : std::make_unique<CommonDialog>();
    seal_ = std::make_unique<SealSession>(this, *feedback_, *cComDlg_, std::move(sealOptions));
    setWindowTitle(QStringLiteral("Zarvik"));
    exactTip_ = new ExactCapacityTip(this);
    BuildControls();
    FitLayout();
    ApplyLayout();
    pctPicture->showPicture(&store_.picture());
    pctBackup->showPicture(&store_.backup());
    UpdateControls();

    // A picture file dropped anywhere but on the text box loads as LOAD IMAGE would.
    setAcceptDrops(true);
    lblMaxChars->installEventFilter(this);
    // A count that went on in its own thread: the tooltip, if still shown, takes its figure.
    connect(exactTip_, &ExactCapacityTip::counted, this, [this] {
        if (QToolTip::isVisible() && QToolTip::text() == counting_)
            QToolTip::showText(tipAt_, EstimateToolTip(), lblMaxChars);
    });

    connect(cmdLoad, &QPushButton::clicked, this, &frmMain::cmdLoad_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmMain::cmdSave_Click);
    connect(cmdReset, &QPushButton::clicked, this, &frmMain::cmdReset_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmMain::cmdExit_Click);
    connect(cmdApply, &QPushButton::clicked, this, &frmMain::cmdApply_Click);
    connect(cmdRead, &QPushButton::clicked, this, &frmMain::cmdRead_Click);
    connect(hscInterfere, &QScrollBar::valueChanged, this, &frmMain::hscInterfere_Change);
    connect(txtPassword, &PasswordBox::estimateWanted, this, &frmMain::txtPassword_KeyUp);
    connect(cmdSeal, &QPushButton::clicked, this, &frmMain::cmdSeal_Click);
    connect(txtText, &TextBox::textChanged, this, [this] {
        if (!std::exchange(sealedTextShown_, false)) return;
        txtText->setMarksShown(!seal_->isSet());
    });
    // The seal button and the estimate tell whether a seal is set up. A sealed text keeps
    // every character, in any script: marks of characters without a Windows-1252 code would
    // point at losses that do not happen.
    connect(seal_.get(), &SealSession::changed, this, [this] {
        cmdSeal->setText(seal_->buttonCaption());
        cmdSeal->setToolTip(seal_->buttonToolTip());
        txtText->setMarksShown(!seal_->isSet());
        // A JPEG made under the seal before goes with it.
        messengerJpeg_.clear();
        txtPassword_KeyUp();
    });
    connect(seal_.get(), &SealSession::roomMeasured, this, &frmMain::txtPassword_KeyUp);
}

frmMain::~frmMain() {
    // The controls' going moves the focus, and this window is no longer whole to follow it.
    disconnect(followFocus_);
}

void frmMain::FitLayout() {
    // The layout was drawn for a small system font. A larger font keeps its size: the whole
    // layout grows instead, as it would on a screen of more dots per inch.
    const auto caption = [](const QWidget* control, const QString& text) {
        return control->fontMetrics().size(Qt::TextSingleLine, text);
    };
    std::vector<Twips::Room> rooms = {
        // "Text:" stays left of the message box and "Password:" left of the password.
        {{480, 0}, caption(Label1, Label1->text())},
        {{840, 288}, caption(Label2, Label2->text())},
        {{1560, 252}, caption(lblInterfere, Words(captions::InterferenceLevel(kMaxLevel)))},
        {{3612, 252}, caption(lblMaxChars, Words(captions::ApproxMaxChars(std::nullopt)))},
        {{3372, 252}, chkShowAll->sizeHint()},
        {{0, 288}, {0, txtPassword->minimumSizeHint().height()}},
        {{0, 252}, {0, hscInterfere->sizeHint().height()}},
        {{0, 252}, {0, lblStatus->sizeHint().height()}},
    };
    for (const QPushButton* button : {cmdLoad, cmdApply, cmdSave, cmdRead, cmdReset, cmdExit})
        rooms.push_back({{1692, 492}, button->sizeHint()});
    rooms.push_back({{3492, 492}, cmdSeal->sizeHint()});
    twips_ = twips_.Fitting(rooms);
}

void frmMain::ApplyLayout() {
    for (const auto& [control, twips] : placed_) {
        if (twips.isEmpty()) {
            control->move(twips_.ToPixelsX(twips.left()), twips_.ToPixelsY(twips.top()));
            control->adjustSize();
        } else {
            control->setGeometry(
                twips_.ToPixels(twips.left(), twips.top(), twips.width(), twips.height()));
        }
    }
    shpProgress->setGeometry(Picture2->contentsRect().left(), Picture2->contentsRect().top(),
                             twips_.ToPixelsX(kProgressRestTwips), twips_.ToPixelsY(210));
    const QSize inner = layoutSize();
    setMinimumSize(inner.width(), std::min(twips_.ToPixelsY(kLeastHeight), inner.height()));
    resize(inner.width(), std::clamp(RoomOnScreen(), minimumHeight(), inner.height()));
    Arrange();
}

QSize frmMain::layoutSize() const {
    return {twips_.ToPixelsX(kInnerWidth), twips_.ToPixelsY(kInnerHeight)};
}

int frmMain::RoomOnScreen() const {
    const QScreen* shown = screen();
    if (shown == nullptr) return QWIDGETSIZE_MAX;
    // The frame is not known before the window is shown: a title bar and a border are
    // allowed for.
    const int frame = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this) +
                      2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    return shown->availableGeometry().height() - frame;
}

QRect frmMain::Placed(const QWidget* control) const {
    for (const auto& [placed, twips] : placed_)
        if (placed == control)
            return twips_.ToPixels(twips.left(), twips.top(), twips.width(), twips.height());
    return {};
}

void frmMain::Arrange() {
    // The panel, and the message box on it, rest at the window's bottom: a taller window
    // gives the picture more room, a shorter one takes room from the picture down to the
    // least, and scrolls whatever still does not fit.
    const int inner = twips_.ToPixelsY(kInnerHeight);
    const int panelTop = Placed(Picture1).top();
    const int shift = std::max(height() - inner, twips_.ToPixelsY(kLeastPictureRoom) - panelTop);
    const int overflow = std::max(inner + shift - height(), 0);
    {
        const QSignalBlocker quiet(scroller_);
        scroller_->setRange(0, overflow);
        scroller_->setPageStep(height());
    }
    const int bar = overflow > 0 ? scroller_->sizeHint().width() : 0;
    scroller_->setGeometry(width() - bar, 0, bar, height());
    scroller_->setVisible(overflow > 0);
    scroller_->raise();
    // With the scroll bar, the window is wider by it, so that it covers no control.
    setMinimumWidth(twips_.ToPixelsX(kInnerWidth) + bar);

    const int moved = shift - scroller_->value();
    for (QWidget* onPanel : {static_cast<QWidget*>(Picture1), static_cast<QWidget*>(txtText)})
        onPanel->move(Placed(onPanel).topLeft() + QPoint(0, moved));
    // The picture may be seen down to the panel, across the window; nowhere else.
    pctPicture->setPlace(QRect(0, -scroller_->value(), width() - bar, panelTop + shift));
}

void frmMain::ShowWhole(QWidget* control) {
    if (!scroller_->isVisible() || control == nullptr || !isAncestorOf(control)) return;
    const QRect at(control->mapTo(this, QPoint(0, 0)), control->size());
    if (at.top() < 0)
        scroller_->setValue(scroller_->value() + at.top());
    else if (at.bottom() >= height())
        scroller_->setValue(scroller_->value() + std::min(at.bottom() - height() + 1, at.top()));
}

void frmMain::wheelEvent(QWheelEvent* event) {
    // What the controls leave of the wheel scrolls the window, when it scrolls.
    if (!scroller_->isVisible()) {
        QWidget::wheelEvent(event);
        return;
    }
    QApplication::sendEvent(scroller_, event);
}

void frmMain::Place(QWidget* control, int left, int top, int width, int height) {
    placed_.push_back({control, QRect(left, top, width, height)});
}

void frmMain::BuildControls() {
    // Direct children, back to front: the image view lies behind everything, so a tall
    // picture continues behind the panel and the message text.
    pctPicture = Make<PictureView>(this, QStringLiteral("pctPicture"), tr("Picture"));
    Place(pctPicture, 0, 0, 3612, 2772);
    Picture1 = Make<QFrame>(this, QStringLiteral("Picture1"), tr("Controls"));
    Place(Picture1, 0, kPanelTop, kInnerWidth, 4692 + kSealRoom + kStatusRoom);
    // The panel is opaque: the part of a tall picture behind it cannot be seen, and every
    // caption on it stands on the window's plain background.
    Picture1->setAutoFillBackground(true);
    pctBackup = Make<PictureView>(this, QStringLiteral("pctBackup"), tr("Backup picture"));
    Place(pctBackup, 0, 0, 3612, 2772);
    pctBackup->hide();
    txtText = Make<TextBox>(this, QStringLiteral("txtText"), tr("Message text"));
    Place(txtText, 480, 2880, 3132, 1332);

    // Inside the panel, back to front: the labels behind all the rest.
    const auto autoSizedLabel = [&](const QString& name, const QString& caption, int top) {
        auto* made = Make<QLabel>(Picture1, name);
        made->setText(caption);
        Place(made, 0, top, 0, 0);
        return made;
    };
    Label1 = autoSizedLabel(QStringLiteral("Label1"), QStringLiteral("Text:"), 40);
    Label2 = autoSizedLabel(QStringLiteral("Label2"), QStringLiteral("Password:"), 1476);
    lblInterfere = Make<QLabel>(Picture1, QStringLiteral("lblInterfere"));
    Place(lblInterfere, 0, 1800, 1572, 252);
    lblMaxChars = Make<QLabel>(Picture1, QStringLiteral("lblMaxChars"));
    estimateName_ = new SettledName(lblMaxChars);
    Place(lblMaxChars, 0, 2160, 3612, 252);

    // The six buttons share one size, 1692 x 492.
    const auto button = [&](const QString& name, const QString& accessibleName,
                            const QString& caption, int left, int top) {
        auto* made = Make<QPushButton>(Picture1, name, accessibleName);
        made->setText(caption);
        // Enter presses the focused button, as Space does.
        made->setAutoDefault(true);
        Place(made, left, top, 1692, 492);
        return made;
    };
    cmdRead = button(QStringLiteral("cmdRead"), tr("Read message"), QStringLiteral("READ MESSAGE"),
                     1860, 3600 + kStatusRoom);
    cmdApply = button(QStringLiteral("cmdApply"), tr("Apply message"),
                      QStringLiteral("APPLY MESSAGE"), 1860, 3000 + kStatusRoom);
    cmdExit = button(QStringLiteral("cmdExit"), tr("Exit"), QStringLiteral("EXIT"), 1860,
                     4200 + kStatusRoom);
    cmdSave = button(QStringLiteral("cmdSave"), tr("Save image"), QStringLiteral("SAVE IMAGE"), 60,
                     3600 + kStatusRoom);
    cmdLoad = button(QStringLiteral("cmdLoad"), tr("Load image"), QStringLiteral("LOAD IMAGE"), 60,
                     3000 + kStatusRoom);
    txtPassword = Make<PasswordBox>(Picture1, QStringLiteral("txtPassword"), tr("Password"));
    Place(txtPassword, 840, 1440, 2772, 288);
    chkShowAll = Make<QCheckBox>(Picture1, QStringLiteral("chkShowAll"), tr("Show all characters"));
    chkShowAll->setText(QStringLiteral("Show all characters (even if no message)"));
    Place(chkShowAll, 120, 2400, 3372, 252);
    hscInterfere =
        Make<LevelBar>(Picture1, QStringLiteral("hscInterfere"), tr("Interference level"));
    hscInterfere->setRange(1, 24);
    hscInterfere->setSingleStep(1);
    hscInterfere->setPageStep(1);
    // A drag reports its value once, when the thumb is released.
    hscInterfere->setTracking(false);
    Place(hscInterfere, 1560, 1800, 2052, 252);
    Picture2 = Make<ProgressTrack>(Picture1, QStringLiteral("Picture2"), tr("Progress"));
    Place(Picture2, 0, 2640, 3612, 252);
    shpProgress = new ProgressShape(Picture2);
    shpProgress->setObjectName(QStringLiteral("shpProgress"));
    // What the last command did, in words, where the eyes are after it: under the progress.
    lblStatus = Make<StatusLine>(Picture1, QStringLiteral("lblStatus"));
    Place(lblStatus, 0, 2904, kInnerWidth, 252);
    bell_ = new VisualBell(lblStatus);
    cmdReset = button(QStringLiteral("cmdReset"), tr("Reset image"), QStringLiteral("RESET IMAGE"),
                      60, 4200 + kStatusRoom);
    // A row of its own below the others, across both columns.
    cmdSeal = Make<QPushButton>(Picture1, QStringLiteral("cmdSeal"), tr("Seal message"));
    cmdSeal->setText(seal_->buttonCaption());
    cmdSeal->setToolTip(seal_->buttonToolTip());
    cmdSeal->setAutoDefault(true);
    Place(cmdSeal, 60, 4800 + kStatusRoom, 3492, 492);

    for (QWidget* box : {static_cast<QWidget*>(pctPicture), static_cast<QWidget*>(pctBackup),
                         static_cast<QWidget*>(Picture1), static_cast<QWidget*>(Picture2),
                         static_cast<QWidget*>(hscInterfere)})
        box->setFocusPolicy(Qt::StrongFocus);
    // These draw no focus of their own; every control that has the focus shows it. The panel's
    // mark lies under its captions and controls, the progress track's around its border: both
    // hide nothing of what they mark.
    for (QWidget* unmarked : {static_cast<QWidget*>(pctPicture), static_cast<QWidget*>(pctBackup),
                              static_cast<QWidget*>(hscInterfere), static_cast<QWidget*>(txtText)})
        FocusMark::Install(unmarked);
    FocusMark::Install(Picture1, FocusMark::Where::Under);
    FocusMark::Install(Picture2, FocusMark::Where::Around);
    // Not the visual order: the buttons come from the bottom right upwards.
    const QList<QWidget*> focusOrder = {pctPicture, Picture1, cmdRead,     cmdApply,   cmdExit,
                                        cmdSave,    cmdLoad,  txtPassword, chkShowAll, hscInterfere,
                                        Picture2,   cmdReset, pctBackup,   txtText,    cmdSeal};
    for (qsizetype i = 1; i < focusOrder.size(); ++i)
        QWidget::setTabOrder(focusOrder[i - 1], focusOrder[i]);
    pctPicture->setFocus();
    hscInterfere_Change();

    // Scrolls the whole layout when the window is shorter than it, over everything else.
    scroller_ = new QScrollBar(Qt::Vertical, this);
    scroller_->setObjectName(QStringLiteral("scroller"));
    scroller_->setFocusPolicy(Qt::NoFocus);
    scroller_->hide();
    connect(scroller_, &QScrollBar::valueChanged, this, &frmMain::Arrange);
    // The control the focus goes to is scrolled into view.
    followFocus_ = connect(qApp, &QApplication::focusChanged, this,
                           [this](QWidget*, QWidget* now) { ShowWhole(now); });
}

void frmMain::UpdateControls() {
    const bool loaded = store_.state() != PictureStore::State::Empty;
    for (QWidget* control : {static_cast<QWidget*>(txtText), static_cast<QWidget*>(txtPassword),
                             static_cast<QWidget*>(hscInterfere), static_cast<QWidget*>(cmdApply),
                             static_cast<QWidget*>(cmdSave), static_cast<QWidget*>(cmdRead),
                             static_cast<QWidget*>(cmdReset), static_cast<QWidget*>(cmdSeal)})
        control->setEnabled(loaded);
    // A key is refused while the password holds as many characters as the picture admits.
    txtPassword->setLimit(static_cast<int>(MaxPasswordLength(store_.W())));
}

std::optional<QString> frmMain::AskPath(FileDialog kind) {
    const QString bmp = QStringLiteral("24-bit Bitmap Images (*.bmp)");
    if (kind == FileDialog::Open) {
        // First every picture that loads, so that a folder of photos does not look empty; then
        // the described bitmaps and all files.
        const FilterArray names{
            1, {QStringLiteral("All Pictures"), bmp, QStringLiteral("All Files (*.*)")}};
        const FilterArray types{
            1, {LoadablePatterns().join(u';'), QStringLiteral("*.bmp"), QStringLiteral("*.*")}};
        cComDlg_->setOSPFileMustExist(true);
        cComDlg_->setOSPPathMustExist(true);
        if (!cComDlg_->ShowOpen(this, QString(), StartFolder(), names, types, 1,
                                QStringLiteral(".bmp"), QStringLiteral("LOAD IMAGE"), false))
            return std::nullopt;
    } else if (kind == FileDialog::SaveJpeg) {
        // A picture for messengers is a JPEG, and the only one this program writes.
        const FilterArray names{1, {QStringLiteral("JPEG for messengers (*.jpg)"), QString()}};
        const FilterArray types{1, {QStringLiteral("*.jpg"), QString()}};
        cComDlg_->setOSPPathMustExist(true);
        cComDlg_->setOSPPromptIfExists(true);
        const QFileInfo loaded(loadedFile_);
        const bool beside = !loadedFile_.isEmpty() && loaded.absoluteDir().exists();
        const QString name =
            beside ? loaded.completeBaseName() + QStringLiteral("-messenger.jpg") : QString();
        if (!cComDlg_->ShowSave(this, name, beside ? loaded.absolutePath() : StartFolder(), names,
                                types, 1, QStringLiteral(".jpg"), QStringLiteral("SAVE IMAGE")))
            return std::nullopt;
    } else {
        // The described bitmap first and chosen; then PNG, lossless and far smaller. The name
        // decides the format, and the dialog gives it the chosen filter's extension.
        const FilterArray names{
            1, {bmp, QStringLiteral("PNG Images, lossless and smaller (*.png)"), QString()}};
        const FilterArray types{1, {QStringLiteral("*.bmp"), QStringLiteral("*.png"), QString()}};
        cComDlg_->setOSPPathMustExist(true);
        cComDlg_->setOSPPromptIfExists(true);
        // Beside the picture, under its own name as a BMP, or the first free one like it.
        const QFileInfo loaded(loadedFile_);
        const bool beside = !loadedFile_.isEmpty() && loaded.absoluteDir().exists();
        const QString folder = beside ? loaded.absolutePath() : StartFolder();
        const QString name =
            beside ? FreeBmpName(loaded.absoluteDir(), loaded.completeBaseName()) : QString();
        if (!cComDlg_->ShowSave(this, name, folder, names, types, 1, QStringLiteral(".bmp"),
                                QStringLiteral("SAVE IMAGE")))
            return std::nullopt;
    }
    return cComDlg_->OSRPathFile();
}

QString frmMain::FreeBmpName(const QDir& folder, const QString& base) {
    QString name = base + QStringLiteral(".bmp");
    for (int n = 2; folder.exists(name) && n < 1000; ++n)
        name = QStringLiteral("%1-%2.bmp").arg(base).arg(n);
    return name;
}

QString frmMain::StartFolder() {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QDir(pictures).exists()) return pictures;
    return QDir::homePath();
}

void frmMain::Beep() {
    feedback_->Beep();
    bell_->Ring();
}

void frmMain::SetProgressTwips(int twips) {
    shpProgress->resize(twips_.ToPixelsX(twips), shpProgress->height());
}

void frmMain::cmdLoad_Click() {
    if (HeldOff()) return;
    const FocusReturn back(this);
    // The pointer is busy while the picture loads, not while the user chooses it.
    if (const std::optional<QString> path = AskPath(FileDialog::Open)) LoadPictureWhenIdle(*path);
}

bool frmMain::LoadPictureNow(const QString& path) {
    const StoreResult loaded = store_.LoadPictureFile(path);
    if (!loaded.ok()) {
        Tell(loaded.message());
        return false;
    }
    loadedFile_ = path;
    // Only the header: what a read that finds nothing may blame.
    loadedKind_ = KindOfPictureFile(path);
    messengerJpeg_.clear();
    asLoaded_ = true;
    verdict_.CountAsLoaded(store_);
    pctPicture->showPicture(&store_.picture());
    pctBackup->showPicture(&store_.backup());
    UpdateControls();
    txtText->clear();
    txtPassword->clear();
    seal_->Clear();
    txtPassword_KeyUp();
    SetProgressTwips(kProgressRestTwips);
    // Said once, here: the working picture has no transparency, and a saved one will have none.
    lblStatus->Show(words::Loaded(store_.W(), store_.H(), loadedKind_.alpha()));
    Beep();
    // Only now: the picture the warning speaks of is on the screen.
    if (loaded.warns()) Tell(loaded.message());
    return true;
}

void frmMain::Tell(const QString& text) {
    if (holdBoxes_)
        heldBoxes_.append(text);
    else
        feedback_->MessageBox(text);
}

void frmMain::cmdSave_Click() {
    if (HeldOff()) return;
    const FocusReturn back(this);
    if (seal_->forMessengers()) {
        SaveForMessengers();
        return;
    }
    const std::optional<QString> path = AskPath(FileDialog::Save);
    if (!path) return;
    // The name chooses the format; one that would lose the message is refused at once.
    const SaveFormatChoice format = SaveFormatFor(*path);
    if (!format.refusal.ok()) {
        QString why = format.refusal.message();
        // Where a user who wants a JPEG learns of the one way to have it.
        if (messenger_words::IsJpegName(FileName(*path)))
            why += QStringLiteral(
                " To send a message as a photo through a messenger, choose "
                "\u201CFor messengers\u201D under SEAL MESSAGE\u2026 first.");
        feedback_->MessageBox(why);
        return;
    }
    // A large PNG takes seconds: first the window shows again where the dialog was, and says
    // that it works; the track moves as the file is written.
    lblStatus->Show(words::Saving());
    SetProgressTwips(0);
    repaint();
    feedback_->SetBusy(true);
    const StoreResult saved = store_.SavePictureFile(*path, format.format, this);
    // Only what is on the disk counts: the file is read back before success is told.
    const StoreResult checked = saved.ok() ? store_.CheckSavedFile(*path, format.format) : saved;
    feedback_->SetBusy(false);
    if (!checked.ok()) {
        lblStatus->Show(QString());
        feedback_->MessageBox(checked.message());
        return;
    }
    SetProgress(1);
    lblStatus->Show(words::Saved(QFileInfo(*path).fileName()));
    Beep();
    if (saved.warns()) feedback_->MessageBox(saved.message());
}

void frmMain::SaveForMessengers() {
    if (messengerJpeg_.empty()) cmdApply_Click();
    if (messengerJpeg_.empty()) return;
    const std::optional<QString> path = AskPath(FileDialog::SaveJpeg);
    if (!path) return;
    if (!messenger_words::IsJpegName(FileName(*path))) {
        feedback_->MessageBox(
            QStringLiteral("A picture for messengers is a JPEG: give it a name "
                           "ending in .jpg. Nothing was written."));
        return;
    }
    feedback_->SetBusy(true);
    const commands::Result<StoreResult> saved =
        commands::SaveForMessengers(messengerJpeg_, commands::SaveTarget{FileName(*path)});
    feedback_->SetBusy(false);
    if (!saved) {
        feedback_->MessageBox(saved.failure().file.message());
        return;
    }
    lblStatus->Show(QStringLiteral("Saved for messengers: %1. Send it as a photo; it opens only "
                                   "with its passphrase.")
                        .arg(QFileInfo(*path).fileName()));
    Beep();
    if (saved->warns()) feedback_->MessageBox(saved->message());
}

void frmMain::cmdReset_Click() {
    if (HeldOff()) return;
    store_.RestoreBackup();
    messengerJpeg_.clear();
    asLoaded_ = true;
    verdict_.Withdraw();
    // The same size as before, so the view stays where the user moved it.
    pctPicture->update();
    lblStatus->Show(words::Reset());
    Beep();
}

namespace {

// The one local file a drop carries, or nothing when it carries anything else or several.
std::optional<QString> DroppedFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) return std::nullopt;
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile()) return std::nullopt;
    return urls.first().toLocalFile();
}

}  // namespace

void frmMain::dragEnterEvent(QDragEnterEvent* event) {
    // Anything with addresses is welcome here, so that a wrong drop is told why on release.
    if (event->mimeData()->hasUrls() && !HeldOff()) event->acceptProposedAction();
}

void frmMain::dropEvent(QDropEvent* event) {
    if (HeldOff()) return;
    // The dragging program waits for the drop's answer: first the drop is answered, refused
    // when nothing loads, and only then does a box say why, once events run again.
    const std::optional<QString> path = DroppedFile(event->mimeData());
    bool loaded = false;
    if (path) {
        holdBoxes_ = true;
        loaded = LoadPictureWhenIdle(*path);
        holdBoxes_ = false;
    } else {
        heldBoxes_.append(QStringLiteral("Drop one picture file to load it."));
    }
    if (loaded)
        event->acceptProposedAction();
    else
        event->ignore();
    if (heldBoxes_.isEmpty()) return;
    QTimer::singleShot(0, this, [this, boxes = std::exchange(heldBoxes_, {})] {
        for (const QString& box : boxes) feedback_->MessageBox(box);
    });
}

bool frmMain::LoadPictureWhenIdle(const QString& path) {
    if (HeldOff()) return false;
    // A large picture takes a while: first the window shows again where a dialog or a
    // dragged icon was.
    repaint();
    feedback_->SetBusy(true);
    const bool loaded = LoadPictureNow(path);
    feedback_->SetBusy(false);
    return loaded;
}

QString frmMain::ExactCapacityText() {
    if (seal_->hides()) return seal_->HiddenRoomText(store_.W(), store_.H());
    if (seal_->forMessengers()) return seal_->MessengerRoomText(store_.picture());
    // With a seal set up, the figure is told in the bytes a seal holds there.
    const ExactCapacityTip::Words words =
        seal_->isSet() ? ExactCapacityTip::Words([this](std::optional<std::int64_t> chars) {
            return seal_->ExactText(chars);
        })
                       : ExactCapacityTip::Words(ExactCapacityTip::CaptionWords);
    return exactTip_->Text(CodesOf(txtPassword->text()), hscInterfere->value(), store_.W(),
                           store_.H(), words);
}

QString frmMain::EstimateToolTip() { return WithVerdict(ExactCapacityText()); }

QString frmMain::WithVerdict(const QString& exact) const {
    return verdict_.judged() ? exact + u'\n' + verdict_.TipLine() : exact;
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    // The exact figure takes a count, so it is found only when it is asked for, and kept.
    if (watched == lblMaxChars && event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        tipAt_ = help->globalPos();
        const QString exact = ExactCapacityText();
        const QString text = WithVerdict(exact);
        counting_ = exact.endsWith(u'\u2026') ? text : QString();
        QToolTip::showText(tipAt_, text, lblMaxChars);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmMain::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Arrange();
}

void frmMain::cmdExit_Click() { close(); }

void frmMain::closeEvent(QCloseEvent* event) {
    // Nothing is asked and nothing is kept; a read in progress stops at its next pump.
    closing_ = true;
    event->accept();
}

void frmMain::cmdApply_Click() {
    if (HeldOff()) return;
    const FocusReturn back(this);
    const QString text = txtText->toPlainText();
    const std::string password = CodesOf(txtPassword->text());
    // A hidden message and one for messengers do not travel on the walk: no password.
    if ((text.isEmpty() && !seal_->sealsFile()) ||
        (password.empty() && !seal_->hides() && !seal_->forMessengers()))
        return;
    // A seal's key takes a moment: first the window shows again where a dialog was.
    if (seal_->isSet()) repaint();
    feedback_->SetBusy(true);
    // With a seal set up, its armour goes in place of the text, whole or not at all.
    std::size_t unmapped = 0;
    const std::string codes = seal_->isSet() ? std::string() : CodesOf(text, &unmapped);
    const commands::Result<commands::ApplyOutcome> done =
        seal_->Apply(store_, ApplyRequestFor(password, codes), text, state_);
    feedback_->SetBusy(false);
    ShowApplyOutcome(done, text, unmapped);
}

void frmMain::ShowApplyOutcome(const commands::Result<commands::ApplyOutcome>& done,
                               const QString& text, std::size_t unmapped) {
    if (!done) {
        feedback_->MessageBox(seal_->RefusalText(done.failure()));
        return;
    }
    // A picture for messengers leaves the working picture as it was.
    if (!done->messenger) asLoaded_ = false;
    if (done->messenger)
        ShowForMessengers(*done);
    else if (done->hidden)
        ShowHidden(*done);
    else
        ShowApplied(*done, text, unmapped);
}

commands::ApplyRequest frmMain::ApplyRequestFor(const std::string& password,
                                                const std::string& codes) {
    commands::ApplyRequest request;
    request.password = password;
    request.level = hscInterfere->value();
    request.codes = codes;
    request.embedding = plainEmbedding_;
    // How much the picture holds for this password, as the estimate's tooltip counted it.
    request.visited = exactTip_->Visited(password, store_.W(), store_.H());
    // Every APPLY, which stacks on the ones before, is judged against the picture as loaded.
    request.before = verdict_.asLoaded();
    request.counts = verdict_.WorkingCounts(store_, !seal_->hides());
    request.progress = this;
    request.cover = loadedKind_;
    return request;
}

void frmMain::ShowHidden(const commands::ApplyOutcome& done) {
    // A cover scaled down is a new picture: shown, and judged, as it now is.
    if (done.prepared) pctPicture->showPicture(&store_.picture());
    pctPicture->update();
    verdict_.Take(done.verdict, done.embedding);
    exactTip_->Forget();
    txtPassword->clear();
    QString status = QStringLiteral("Hid the message: %1 values changed by one.")
                         .arg(GroupedNumber(static_cast<qint64>(done.hidden->valuesChanged)));
    if (done.prepared) status = hidden_words::Prepared(done.loaded, *done.prepared) + u' ' + status;
    seal_->Clear();
    txtText->replaceAllAsOneStep(QString());
    txtPassword_KeyUp();
    lblStatus->Show(verdict_.Sentence(status), verdict_.Details());
    if (done.keptLossy) {
        feedback_->MessageBox(Sentence(hidden_words::KeptLossy()) + u'.');
    }
    Beep();
}

bool frmMain::ReadsForMessengers() const {
    return asLoaded_ && commands::ForMessengers(loadedKind_, false, true);
}

void frmMain::ShowForMessengers(const commands::ApplyOutcome& done) {
    messengerJpeg_ = done.jpeg;
    lblStatus->Show(messenger_words::Ready(*done.messenger));
    const QStringList lost = messenger_words::Lost(*done.messenger);
    if (lost.isEmpty()) {
        Beep();
        return;
    }
    feedback_->MessageBox(Sentence(messenger_words::LostWarning(lost)) + u'.');
}

void frmMain::ShowApplied(const commands::ApplyOutcome& done, const QString& text,
                          std::size_t unmapped) {
    const ApplyReport& report = done.report;
    // A seal is told in its own bytes, as the estimate told it before, not in its armour's
    // characters; a plain text in the characters a read will give back.
    const bool sealed = seal_->isSet();
    const QString applied =
        sealed ? seal_->AppliedText(text, done.room)
               : words::Applied(report, done.room, message_words::ReadsBack(report, done.codes),
                                unmapped);
    const QString label = sealed ? seal_->ExactText(done.room) : Words(report.label);
    pctPicture->update();
    verdict_.Take(done.verdict, done.embedding);
    exactTip_->Forget();
    txtPassword->clear();
    // A passphrase serves one apply.
    seal_->Clear();
    if (!report.messageBox.empty()) feedback_->MessageBox(Words(report.messageBox));
    // The user's text, cut or gone, comes back with one undo.
    txtText->replaceAllAsOneStep(
        report.end == ApplyEnd::TextCut && report.textKept > 0
            ? FirstCharacters(text, static_cast<std::size_t>(report.textKept))
            : QString());
    // APPLY's figure, which no key made, is told at once.
    estimateName_->ShowNow(label);
    // The bar stays where a read that found nothing left it, as described; but a text hidden
    // that high changes the picture more than the user may have meant, so it is said.
    const QString level = levelLeftByRead_ && done.level > kLowLevels
                              ? words::AtLevelLeftByRead(done.level)
                              : QString();
    lblStatus->Show(verdict_.Sentence(applied) + level, verdict_.Details());
    if (report.beep()) Beep();
}

void frmMain::cmdRead_Click() {
    if (HeldOff()) return;
    const FocusReturn back(this);
    const std::string password = CodesOf(txtPassword->text());
    if (password.empty()) {
        Beep();
        OfferHiddenRead();
        return;
    }
    const commands::ReadRequest request{
        store_.readOnlyRaster(),        password, true, HintFor::Window,
        [this] { return loadedKind_; }, this};
    // A sealed message found is opened with the passphrase the user gives.
    const std::optional<commands::ReadOutcome> read = ReadWithin(request);
    if (!read) return;
    levelLeftByRead_ = read->report.end == ReadEnd::NoneFound;
    if (read->report.end != ReadEnd::Stopped) ShowRead(*read);
}

std::optional<commands::ReadOutcome> frmMain::ReadWithin(const commands::ReadRequest& request) {
    // A message of a few KB may open to 256 MiB, more than the machine may have to give:
    // said, not an abort.
    reading_ = true;
    try {
        commands::ReadOutcome read = commands::Read(request, state_, *this, *seal_);
        reading_ = false;
        return read;
    } catch (const std::bad_alloc&) {
        reading_ = false;
        feedback_->SetBusy(false);
        feedback_->MessageBox(
            QStringLiteral("There is not enough memory to read this message. Nothing was "
                           "changed."));
        return std::nullopt;
    }
}

void frmMain::OfferHiddenRead() {
    // A hidden message needs no password: the empty box is where a new user finds it.
    if (store_.picture().isNull()) return;
    seal_->OfferHidden([this] { ReadHidden(); }, ReadsForMessengers()
                                                     ? PassphraseDialog::For::Messenger
                                                     : PassphraseDialog::For::Hidden);
}

void frmMain::ReadHidden() {
    commands::ReadRequest request{store_.readOnlyRaster(),
                                  std::string_view(),
                                  true,
                                  HintFor::Window,
                                  [this] { return loadedKind_; },
                                  this};
    // A JPEG carries a message for messengers, any other picture a hidden one.
    request.messenger = ReadsForMessengers();
    request.hidden = !request.messenger;
    request.hiddenCost = seal_->hiddenCost();
    request.messengerCost = seal_->cost();
    repaint();
    const std::optional<commands::ReadOutcome> found = ReadWithin(request);
    if (!found) return;
    const commands::ReadOutcome& read = *found;
    const SealSession::Shown shown = seal_->ShownOf(read);
    const bool opened = read.seal == commands::SealEnd::Opened;
    if (read.messenger)
        lblStatus->Show(opened ? messenger_words::Opened(*read.content) : shown.messageBox);
    else
        lblStatus->Show(opened ? hidden_words::Opened(*read.content)
                               : Sentence(hidden_words::NoneOpens()) + u'.');
    if (read.seal == commands::SealEnd::Opened) txtText->replaceAllAsOneStep(shown.text);
    if (shown.messageBox.isEmpty())
        Beep();
    else
        feedback_->MessageBox(shown.messageBox);
}

void frmMain::ShowRead(const commands::ReadOutcome& read) {
    const ReadReport& report = read.report;
    lblStatus->Show(
        report.end == ReadEnd::NoneFound
            ? words::NoneFound()
            : words::Found(report.end, static_cast<std::int64_t>(read.codes.size()), report.level));
    // The text the message replaces comes back with one undo.
    if (read.seal != commands::SealEnd::None) {
        const SealSession::Shown shown = seal_->ShownOf(read);
        if (!shown.status.isEmpty()) lblStatus->Show(shown.status);
        txtText->replaceAllAsOneStep(shown.text);
        // What a seal gave back was never a Windows-1252 text: no character of it is marked
        // as one that would be lost, until it is edited.
        if (read.seal == commands::SealEnd::Opened) {
            txtText->setMarksShown(false);
            sealedTextShown_ = true;
        }
        if (shown.messageBox.isEmpty())
            Beep();
        else
            feedback_->MessageBox(shown.messageBox);
        return;
    }
    txtText->replaceAllAsOneStep(TextOfCodes(read.codes));
    // A message found whole that may be noise after a cut is said so, in place of the beep.
    if (const QString warning =
            commands::ReadWarning(read, store_.readOnlyRaster(), CodesOf(txtPassword->text()));
        report.messageBox.empty() && !warning.isEmpty()) {
        feedback_->MessageBox(Sentence(warning) + u'.');
        return;
    }
    if (report.messageBox.empty()) {
        Beep();
        return;
    }
    // Below the box, as the command line says it: what is likely to blame for a message that
    // is missing, or cut.
    if (ShowAll())
        feedback_->MessageBox(Words(report.messageBox));
    else
        feedback_->MessageBoxWithHint(Words(report.messageBox), read.hint);
}

void frmMain::hscInterfere_Change() {
    // The user's own choice of level, from now on.
    if (!reading_) levelLeftByRead_ = false;
    lblInterfere->setText(Words(captions::InterferenceLevel(hscInterfere->value())));
    txtPassword_KeyUp();
}

void frmMain::cmdSeal_Click() {
    if (HeldOff()) return;
    const FocusReturn back(this);
    seal_->Edit();
}

void frmMain::txtPassword_KeyUp() {
    // Nothing of a password is kept once the box is empty.
    if (txtPassword->text().isEmpty()) exactTip_->Forget();
    const std::string password = CodesOf(txtPassword->text());
    estimateName_->Show(
        seal_->isSet()
            ? seal_->EstimateText(password, hscInterfere->value(), store_.picture())
            : Words(EstimateLabel(password, hscInterfere->value(), store_.W(), store_.H())));
}

void frmMain::SetLevel(int level) { hscInterfere->setValue(level); }

int frmMain::Level() const { return hscInterfere->value(); }

bool frmMain::PumpEvents() {
    QCoreApplication::processEvents();
    return !closing_;
}

bool frmMain::ShowAll() const { return chkShowAll->isChecked(); }

int frmMain::ProgressWidth() const { return Picture2->contentsRect().width(); }

void frmMain::SetProgress(double fraction) { shpProgress->setFraction(fraction); }

}  // namespace zarvik
