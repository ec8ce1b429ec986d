#include "frmMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QHelpEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStandardPaths>
#include <QToolTip>
#include <algorithm>

#include "CapacityEstimate.h"
#include "Captions.h"
#include "CommonDialog.h"
#include "Embedder.h"
#include "ExactCapacity.h"
#include "FocusMark.h"
#include "LevelBar.h"
#include "PasswordBox.h"
#include "PasswordRule.h"
#include "PictureStore.h"
#include "PictureView.h"
#include "ProgressShape.h"
#include "ProgressTrack.h"
#include "QtEngine.h"
#include "QtFeedback.h"
#include "StepSequence.h"
#include "TextBox.h"
#include "VisualBell.h"

namespace zarvik {
namespace {

constexpr int kProgressRestTwips = 12;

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

frmMain::frmMain(std::unique_ptr<Feedback> feedback, std::unique_ptr<CommonDialog> dialogs)
    : twips_(Twips::ForScreen(screen())), feedback_(std::move(feedback)) {
    if (!feedback_) feedback_ = std::make_unique<QtFeedback>(this);
    setWindowTitle(QStringLiteral("Zarvik"));
    BuildControls();
    FitLayout();
    ApplyLayout();
    pctPicture->showPicture(&store_.picture());
    pctBackup->showPicture(&store_.backup());
    UpdateControls();

    // The window's load: the one dialog service it keeps for its whole life.
    cComDlg_ = dialogs ? std::move(dialogs) : std::make_unique<CommonDialog>();

    // A picture file dropped anywhere but on the text box loads as LOAD IMAGE would.
    setAcceptDrops(true);
    lblMaxChars->installEventFilter(this);

    connect(cmdLoad, &QPushButton::clicked, this, &frmMain::cmdLoad_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmMain::cmdSave_Click);
    connect(cmdReset, &QPushButton::clicked, this, &frmMain::cmdReset_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmMain::cmdExit_Click);
    connect(cmdApply, &QPushButton::clicked, this, &frmMain::cmdApply_Click);
    connect(cmdRead, &QPushButton::clicked, this, &frmMain::cmdRead_Click);
    connect(hscInterfere, &QScrollBar::valueChanged, this, &frmMain::hscInterfere_Change);
    connect(txtPassword, &PasswordBox::estimateWanted, this, &frmMain::txtPassword_KeyUp);
}

frmMain::~frmMain() = default;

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
    };
    for (const QPushButton* button : {cmdLoad, cmdApply, cmdSave, cmdRead, cmdReset, cmdExit})
        rooms.push_back({{1692, 492}, button->sizeHint()});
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
    resize(twips_.ToPixelsX(3612), twips_.ToPixelsY(7620));
    // Nothing moves when the window is resized, so it is never smaller than its inner area.
    setMinimumSize(size());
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
    Place(Picture1, 0, 2880, 3612, 4692);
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
                     1860, 3600);
    cmdApply = button(QStringLiteral("cmdApply"), tr("Apply message"),
                      QStringLiteral("APPLY MESSAGE"), 1860, 3000);
    cmdExit = button(QStringLiteral("cmdExit"), tr("Exit"), QStringLiteral("EXIT"), 1860, 4200);
    cmdSave =
        button(QStringLiteral("cmdSave"), tr("Save image"), QStringLiteral("SAVE IMAGE"), 60, 3600);
    cmdLoad =
        button(QStringLiteral("cmdLoad"), tr("Load image"), QStringLiteral("LOAD IMAGE"), 60, 3000);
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
    bell_ = new VisualBell(Picture2);
    cmdReset = button(QStringLiteral("cmdReset"), tr("Reset image"), QStringLiteral("RESET IMAGE"),
                      60, 4200);

    for (QWidget* box : {static_cast<QWidget*>(pctPicture), static_cast<QWidget*>(pctBackup),
                         static_cast<QWidget*>(Picture1), static_cast<QWidget*>(Picture2),
                         static_cast<QWidget*>(hscInterfere)})
        box->setFocusPolicy(Qt::StrongFocus);
    // These draw no focus of their own; every control that has the focus shows it.
    for (QWidget* unmarked : {static_cast<QWidget*>(pctPicture), static_cast<QWidget*>(pctBackup),
                              static_cast<QWidget*>(Picture1), static_cast<QWidget*>(Picture2),
                              static_cast<QWidget*>(hscInterfere), static_cast<QWidget*>(txtText)})
        FocusMark::Install(unmarked);
    // Not the visual order: the buttons come from the bottom right upwards.
    const QList<QWidget*> focusOrder = {pctPicture, Picture1, cmdRead,     cmdApply,   cmdExit,
                                        cmdSave,    cmdLoad,  txtPassword, chkShowAll, hscInterfere,
                                        Picture2,   cmdReset, pctBackup,   txtText};
    for (qsizetype i = 1; i < focusOrder.size(); ++i)
        QWidget::setTabOrder(focusOrder[i - 1], focusOrder[i]);
    pctPicture->setFocus();
    hscInterfere_Change();
}

void frmMain::UpdateControls() {
    const bool loaded = store_.state() != PictureStore::State::Empty;
    for (QWidget* control : {static_cast<QWidget*>(txtText), static_cast<QWidget*>(txtPassword),
                             static_cast<QWidget*>(hscInterfere), static_cast<QWidget*>(cmdApply),
                             static_cast<QWidget*>(cmdSave), static_cast<QWidget*>(cmdRead),
                             static_cast<QWidget*>(cmdReset)})
        control->setEnabled(loaded);
    // A key is refused while the password holds as many characters as the picture admits.
    txtPassword->setLimit(static_cast<int>(MaxPasswordLength(store_.W())));
}

std::optional<QString> frmMain::AskPath(FileDialog kind) {
    const QString bmp = QStringLiteral("24-bit Bitmap Images (*.bmp)");
    if (kind == FileDialog::Open) {
        const FilterArray names{1, {bmp, QStringLiteral("All Files (*.*)")}};
        const FilterArray types{1, {QStringLiteral("*.bmp"), QStringLiteral("*.*")}};
        cComDlg_->setOSPFileMustExist(true);
        cComDlg_->setOSPPathMustExist(true);
        if (!cComDlg_->ShowOpen(this, QString(), StartFolder(), names, types, 1,
                                QStringLiteral(".bmp"), QStringLiteral("LOAD IMAGE"), false))
            return std::nullopt;
    } else {
        // One filter: the second pair stays empty and ends the list.
        const FilterArray names{1, {bmp, QString()}};
        const FilterArray types{1, {QStringLiteral("*.bmp"), QString()}};
        cComDlg_->setOSPPathMustExist(true);
        cComDlg_->setOSPPromptIfExists(true);
        if (!cComDlg_->ShowSave(this, QString(), StartFolder(), names, types, 1,
                                QStringLiteral(".bmp"), QStringLiteral("SAVE IMAGE")))
            return std::nullopt;
    }
    return cComDlg_->OSRPathFile();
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
    // The pointer is busy while the picture loads, not while the user chooses it.
    if (const std::optional<QString> path = AskPath(FileDialog::Open)) LoadGivenPicture(*path);
}

void frmMain::LoadFromPath(const QString& path) {
    const StoreResult loaded = store_.LoadPictureFile(path);
    if (!loaded.ok()) {
        feedback_->MessageBox(loaded.message());
        return;
    }
    pctPicture->showPicture(&store_.picture());
    pctBackup->showPicture(&store_.backup());
    UpdateControls();
    txtText->clear();
    txtPassword->clear();
    txtPassword_KeyUp();
    SetProgressTwips(kProgressRestTwips);
    Beep();
    // Only now: the picture the warning speaks of is on the screen.
    if (loaded.damaged()) feedback_->MessageBox(loaded.message());
}

void frmMain::cmdSave_Click() {
    if (HeldOff()) return;
    const std::optional<QString> path = AskPath(FileDialog::Save);
    if (!path) return;
    repaint();
    feedback_->SetBusy(true);
    const StoreResult saved = store_.SavePictureFile(*path);
    // Only what is on the disk counts: the file is read back before success is told.
    const StoreResult checked = saved.ok() ? store_.CheckSavedFile(*path) : saved;
    feedback_->SetBusy(false);
    if (!checked.ok()) {
        feedback_->MessageBox(checked.message());
        return;
    }
    Beep();
    if (saved.warns()) feedback_->MessageBox(saved.message());
}

void frmMain::cmdReset_Click() {
    if (HeldOff()) return;
    store_.RestoreBackup();
    // The same size as before, so the view stays where the user moved it.
    pctPicture->update();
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
    event->acceptProposedAction();
    const std::optional<QString> path = DroppedFile(event->mimeData());
    if (!path) {
        feedback_->MessageBox(QStringLiteral("Drop one picture file to load it."));
        return;
    }
    LoadGivenPicture(*path);
}

void frmMain::LoadGivenPicture(const QString& path) {
    if (HeldOff()) return;
    // A large picture takes a while: first the window shows again where a dialog or a
    // dragged icon was.
    repaint();
    feedback_->SetBusy(true);
    LoadFromPath(path);
    feedback_->SetBusy(false);
}

QString frmMain::ExactCapacityText() const {
    const std::string password = CodesOf(txtPassword->text());
    if (password.empty() || store_.state() == PictureStore::State::Empty)
        return Words(captions::ExactMaxChars(std::nullopt));
    const std::int64_t visited = VisitedPixels(store_.readOnlyRaster(), StepSequence(password));
    return Words(captions::ExactMaxChars(ExactMaxChars(visited, hscInterfere->value())));
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    // The exact figure walks the whole picture, so it is found only when it is asked for.
    if (watched == lblMaxChars && event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        QToolTip::showText(help->globalPos(), ExactCapacityText(), lblMaxChars);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmMain::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The picture may be seen down to the panel; below that, the panel and the text cover it.
    pctPicture->setPlace(QRect(0, 0, width(), Picture1->y()));
}

void frmMain::cmdExit_Click() { close(); }

void frmMain::closeEvent(QCloseEvent* event) {
    // Nothing is asked and nothing is kept; a read in progress stops at its next pump.
    closing_ = true;
    event->accept();
}

void frmMain::cmdApply_Click() {
    if (HeldOff()) return;
    const QString text = txtText->toPlainText();
    const QString password = txtPassword->text();
    if (text.isEmpty() || password.isEmpty()) return;
    feedback_->SetBusy(true);
    const ApplyReport report =
        Embed(store_.raster(), CodesOf(text), StepSequence(CodesOf(password)),
              hscInterfere->value(), state_, this);
    pctPicture->update();
    feedback_->SetBusy(false);
    txtPassword->clear();

    if (!report.messageBox.empty()) feedback_->MessageBox(Words(report.messageBox));
    // The user's text, cut or gone, comes back with one undo.
    txtText->replaceAllAsOneStep(
        report.end == ApplyEnd::TextCut && report.textKept > 0
            ? FirstCharacters(text, static_cast<std::size_t>(report.textKept))
            : QString());
    lblMaxChars->setText(Words(report.label));
    if (report.beep()) Beep();
}

void frmMain::cmdRead_Click() {
    if (HeldOff()) return;
    const QString password = txtPassword->text();
    if (password.isEmpty()) {
        Beep();
        return;
    }
    feedback_->SetBusy(true);
    reading_ = true;
    const ReadReport report =
        Extract(store_.readOnlyRaster(), StepSequence(CodesOf(password)), state_, *this, this);
    reading_ = false;
    if (report.end == ReadEnd::Stopped) {
        feedback_->SetBusy(false);
        return;
    }
    // The text the message replaces comes back with one undo.
    txtText->replaceAllAsOneStep(TextOfCodes(state_.msg));
    feedback_->SetBusy(false);
    if (!report.messageBox.empty())
        feedback_->MessageBox(Words(report.messageBox));
    else
        Beep();
}

void frmMain::hscInterfere_Change() {
    lblInterfere->setText(Words(captions::InterferenceLevel(hscInterfere->value())));
    txtPassword_KeyUp();
}

void frmMain::txtPassword_KeyUp() {
    lblMaxChars->setText(Words(EstimateLabel(CodesOf(txtPassword->text()), hscInterfere->value(),
                                             store_.W(), store_.H())));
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
