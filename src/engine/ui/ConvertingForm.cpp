/*
 * Builds the skinned, frameless progress window and keeps its widgets in step with ViewState. The
 * job calls StartFile and ShowOutput; each stores the file in CurrentFile, updates a few ViewState
 * fields and calls Mirror, which copies the whole of ViewState into the labels, bars and status
 * panel. ShowOutput also triggers actRefreshProgress, whose handler refreshes ViewState from
 * CurrentFile's inputs before mirroring again. A show by the program starts the 500 ms timer and
 * resets the view through FormShow, and hiding stops the timer. The Stop button and the close
 * command each ask a yes/no question before calling Context.Stop or Context.Close.
 */
#include "engine/ui/ConvertingForm.h"

#include "widgets/Skin.h"
#include "widgets/WindowPlacement.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QShowEvent>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>

namespace clavenor {

namespace {

// kHeight also places the status bar at the bottom, and kCaptionHeight is the top band where a
// left press starts a drag.
constexpr int kWidth = 420;
constexpr int kHeight = 256;
constexpr int kCaptionHeight = 32;

// Each label is a child of parent at a fixed geometry; its colour goes through the palette's
// WindowText role, which is the colour a QLabel draws its text in.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QRect place,
                  const QFont& font, QColor colour) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setFont(font);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
    return label;
}

// The text is hidden; the style sheet draws a rounded frame and a gradient chunk inset by one
// pixel.
QProgressBar* MakeBar(QWidget* parent, const char* name, QRect place) {
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(name);
    bar->setGeometry(place);
    bar->setTextVisible(false);
    bar->setStyleSheet(
        "QProgressBar { border: 1px solid #1E2229; border-radius: 5px; background: #2A2E36; }"
        "QProgressBar::chunk { border-radius: 4px; margin: 1px; background: qlineargradient("
        "x1:0, y1:0, x2:0, y2:1, stop:0 #6CB6FF, stop:1 #2466C6); }");
    return bar;
}

// Pieces of output may hold line breaks; the one-line panel shows them as blanks.
QString OneLine(const std::string& text) {
    QString line = QString::fromStdString(text);
    line.replace('\r', ' ');
    line.replace('\n', ' ');
    // Blanks made from line breaks at either end are trimmed away, e.g. "frame=10\r\n" shows as
    // "frame=10".
    return line.trimmed();
}

} // namespace

// Owner is held in a QPointer, so an owner that is destroyed later reads as null in CentreOnOwner
// instead of dangling.
TfrmConverting::TfrmConverting(IProgressWindowContext& context, IQuestionPort& questions,
                               QWidget* owner)
    : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint), Context(context),
      Questions(questions), Owner(owner), Background(SkinPicture("converting_background")) {
    setObjectName("frmConverting");
    setWindowTitle("Converting");
    setModal(false);
    setFixedSize(kWidth, kHeight);
    KeepPlatformPositionInStep(*this); // shaped and frameless, like the main window
    ApplySkinPalette(*this);
    // Cut to the picture's outline: its bottom-left pixel's colour is transparent.
    if (!Background.isNull()) {
        const QRgb transparent = Background.toImage().pixel(0, Background.height() - 1);
        setMask(Background.createMaskFromColor(QColor::fromRgba(transparent), Qt::MaskInColor));
    }

    lblCaption = MakeLabel(this, "lblCaption", windowTitle(), QRect(34, 8, 300, 17),
                           SkinFont(13, true), Qt::white);
    // Presses on the caption text pass through to the window, so mousePressEvent can start a drag
    // there too.
    lblCaption->setAttribute(Qt::WA_TransparentForMouseEvents);
    btnClose = new TPictureButton("close", this);
    btnClose->setObjectName("btnClose");
    // The close button sits 6 px from the right edge, assuming a 25 px wide picture: x = 420 - 25
    // - 6 = 389.
    btnClose->move(kWidth - 25 - 6, 4);
    // close() goes through closeEvent, so this button asks the same question as Esc.
    connect(btnClose, &QAbstractButton::clicked, this, [this] { close(); });

    const QColor caption(0xA9, 0xB6, 0xC8);
    lblInfo = MakeLabel(this, "lblInfo", "Please wait . . .", QRect(16, 44, 388, 24),
                        SkinFont(15, true), Qt::white);
    lblCurConvertFileL =
        MakeLabel(this, "lblCurConvertFileL", "Current Convert File:", QRect(16, 78, 388, 16),
                  SkinFont(11), caption);
    lblCurFileName = MakeLabel(this, "lblCurFileName", "", QRect(16, 94, 388, 18),
                               SkinFont(12, true), Qt::white);
    lblTotalFilr = MakeLabel(this, "lblTotalFilr", "Total File:", QRect(16, 120, 200, 16),
                             SkinFont(11), caption);
    pbTotal = MakeBar(this, "pbTotal", QRect(16, 137, 388, 12));
    lblCurprog = MakeLabel(this, "lblCurprog", "Current File:", QRect(16, 157, 200, 16),
                           SkinFont(11), caption);
    ProgressBar1 = MakeBar(this, "ProgressBar1", QRect(16, 174, 388, 12));
    lblPersent = MakeLabel(this, "lblPersent", "Current: 1, Total: ...", QRect(16, 194, 270, 18),
                           SkinFont(12, true), Qt::white);
    lblTimeLeft =
        MakeLabel(this, "lblTimeLeft", "", QRect(16, 213, 270, 16), SkinFont(11), caption);

    btnStop = new TPictureButton("stopjob", this);
    btnStop->setObjectName("btnStop");
    btnStop->move(308, 196);
    btnStop->setCursor(Qt::PointingHandCursor);
    connect(btnStop, &QAbstractButton::clicked, this, [this] { btnStop1Click(); });

    statState = new QStatusBar(this);
    statState->setObjectName("statState");
    statState->setSizeGripEnabled(false);
    // The status bar is pinned to the bottom 22 px: y = 256 - 22 = 234.
    statState->setGeometry(0, kHeight - 22, kWidth, 22);
    statState->setStyleSheet("QStatusBar { background: transparent; } QStatusBar::item { "
                             "border: none; }");
    StatusPanel = new QLabel(statState);
    StatusPanel->setObjectName("statStatePanel");
    StatusPanel->setFont(SkinFont(11));
    StatusPanel->setStyleSheet("color: #C9D3E0; padding-left: 4px;");
    // Stretch 1 lets the panel take the whole width of the status bar.
    statState->addWidget(StatusPanel, 1);

    tmrChanging = new QTimer(this);
    tmrChanging->setObjectName("tmrChanging");
    tmrChanging->setInterval(500);
    connect(tmrChanging, &QTimer::timeout, this, [this] { tmrChangingTimer(); });
    // The animation runs while the window is shown: a hidden window wakes nobody.

    actRefreshProgress = new QAction(this);
    actRefreshProgress->setObjectName("actRefreshProgress");
    connect(actRefreshProgress, &QAction::triggered, this, [this] { actRefreshProgressExecute(); });

    // Overwrites the placeholder texts given above with ViewState's initial values.
    Mirror();
}

// CurrentFile must be set before show(), because the showEvent that show() sends runs FormShow,
// which resets the view from CurrentFile.
void TfrmConverting::StartFile(const TProgressFile& file) {
    CurrentFile = file;
    ViewState.TimeLeft = file.TimeLeft;
    ViewState.RefreshCount = 0;
    ViewState.Current.SetPosition(0);
    Mirror();
    // show() on a window that is already visible sends no show event, so only the first file after
    // a hide runs the reset.
    show(); // a hidden window resets itself for the file (FormShow)
    raise();
}

void TfrmConverting::Hide() {
    hide();
}

// The piece's file replaces CurrentFile, so the refresh below reads the piece's inputs.
void TfrmConverting::ShowOutput(const TProgressPiece& piece) {
    CurrentFile = piece.File;
    ViewState.Status = piece.Text;
    ViewState.CurFileName = piece.File.InputPath;
    ViewState.TimeLeft = piece.File.TimeLeft;
    Mirror();
    // trigger() runs actRefreshProgressExecute, which recomputes ViewState from CurrentFile.Inputs
    // and mirrors it again.
    actRefreshProgress->trigger();
}

void TfrmConverting::FormShow() {
    ResetOnShow(ViewState, CurrentFile.InputPath, CurrentFile.Inputs.FilesTotal);
    Mirror();
}

void TfrmConverting::tmrChangingTimer() {
    AnimateStatus(ViewState);
    // Only the info text changes on a tick, so only lblInfo is updated instead of running a full
    // Mirror.
    lblInfo->setText(QString::fromStdString(ViewState.Info));
}

void TfrmConverting::actRefreshProgressExecute() {
    clavenor::RefreshProgress(ViewState, CurrentFile.Inputs);
    Mirror();
}

// On No nothing changes. On Yes the window hides, and hideEvent stops the timer; then the job is
// stopped and ViewState is reset and mirrored.
void TfrmConverting::btnStop1Click() {
    if (!Questions.AskYesNo("Are you sure you want to stop the work ? "))
        return;
    hide();
    Context.Stop();
    ResetAfterStop(ViewState);
    Mirror();
}

void TfrmConverting::hideEvent(QHideEvent* event) {
    tmrChanging->stop();
    QDialog::hideEvent(event);
}

void TfrmConverting::showEvent(QShowEvent* event) {
    tmrChanging->start();
    // Only a show by the program (hidden -> shown) resets; restoring from the taskbar not.
    if (!event->spontaneous()) {
        FormShow();
        // Centring comes after the reset, every time the program shows the window.
        CentreOnOwner();
    }
    QDialog::showEvent(event);
}

void TfrmConverting::CentreOnOwner() {
    if (Owner)
        CentreOn(*this, *Owner); // on the part of the owner that its mask leaves visible
}

void TfrmConverting::closeEvent(QCloseEvent* event) {
    // Answering No keeps the window open and the job watched.
    if (!Questions.AskYesNo("Are you sure to stop processing ?")) {
        // An ignored close event leaves the window shown.
        event->ignore();
        return;
    }
    event->accept();
    hide();
    Context.Close();
}

// QDialog's own reject would hide the dialog without asking; routing it through close() puts Esc
// through closeEvent's question.
void TfrmConverting::reject() {
    close();
}

void TfrmConverting::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Only the part of the picture inside the mask set in the constructor is visible.
    p.drawPixmap(0, 0, Background);
}

void TfrmConverting::mousePressEvent(QMouseEvent* event) {
    // The caption bar drags the window.
    if (event->button() == Qt::LeftButton && event->position().y() < kCaptionHeight) {
        Drag.Start(*this, event->globalPosition());
        if (!Drag.Running())
            return; // the window manager moves it
    }
    QDialog::mousePressEvent(event);
}

void TfrmConverting::mouseMoveEvent(QMouseEvent* event) {
    Drag.Follow(*this, *event);
    QDialog::mouseMoveEvent(event);
}

void TfrmConverting::mouseReleaseEvent(QMouseEvent* event) {
    Drag.End(*event);
    QDialog::mouseReleaseEvent(event);
}

void TfrmConverting::Mirror() {
    lblInfo->setText(QString::fromStdString(ViewState.Info));
    const QString path = QString::fromStdString(ViewState.CurFileName);
    lblCurFileName->setText(
        lblCurFileName->fontMetrics().elidedText(path, Qt::ElideMiddle, lblCurFileName->width()));
    lblCurFileName->setToolTip(path);
    lblPersent->setText(QString::fromStdString(ViewState.Persent));
    lblTimeLeft->setText(QString::fromStdString(ViewState.TimeLeft));
    StatusPanel->setText(OneLine(ViewState.Status));
    // Each range is set before its value, because QProgressBar ignores a value outside its current
    // range.
    ProgressBar1->setRange(ViewState.Current.Min, ViewState.Current.Max);
    ProgressBar1->setValue(ViewState.Current.Position);
    pbTotal->setRange(ViewState.Total.Min, ViewState.Total.Max);
    pbTotal->setValue(ViewState.Total.Position);
}

} // namespace clavenor
