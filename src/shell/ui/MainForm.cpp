#include "shell/ui/MainForm.h"

#include "engine/ConversionJob.h"
#include "platform/CodecLink.h"
#include "settings/ConversionSettings.h"
#include "shell/MainFormCommands.h"
#include "shell/MainWindowModel.h"
#include "shell/OutputFolder.h"
#include "shell/UpdateCommand.h"
#include "shell/WorkingSet.h"
#include "sources/SourceFileController.h"
#include "sources/ui/SourceFileGrid.h"
#include "widgets/Skin.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace clavenor {

namespace {

// The source list's margins to the right and bottom edges of the design client area.
constexpr int kGridRightMargin = TFrmMainForm::kDesignWidth - TFrmMainForm::kGridPlace.right() - 1;
constexpr int kGridBottomMargin =
    TFrmMainForm::kDesignHeight - TFrmMainForm::kGridPlace.bottom() - 1;

QStringList ToQStringList(const TTextList& texts) {
    QStringList list;
    for (const std::string& text : texts)
        list << QString::fromStdString(text);
    return list;
}

// The whole text as the tooltip of a control that shows it cut, no tooltip otherwise.
void TooltipWhenCut(QWidget& control, const QString& text, int shownWidth) {
    const bool cut = TextIsCut(control.fontMetrics().horizontalAdvance(text), shownWidth);
    control.setToolTip(cut ? text : QString());
}

} // namespace

TFrmMainForm::TFrmMainForm(TMainWindowModel& model, ConversionSettings& settings,
                           TUpdateCommand& update, TMainFormPorts ports,
                           const TVideoSurfaceFactory& videoSurface, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), Model(model), Settings(settings),
      Update(update), Ports(ports), Background(SkinPicture("background")) {
    setObjectName("FrmMainForm");
    setWindowTitle(QApplication::applicationName().isEmpty() ? QString("Clavenor")
                                                             : QApplication::applicationName());
    setWindowIcon(QIcon(SkinPicture("icon")));
    setAttribute(Qt::WA_OpaquePaintEvent);
    ApplySkinPalette(*this);
    resize(kDesignWidth, kDesignHeight);
    BuildControls(videoSurface);
    MirrorModel();
    Model.SetOnChanged([this] { MirrorModel(); });
    Settings.SetOnChanged([this] { MirrorSettings(); });
    StartTimers();
    // Key preview: the window sees every key before the focused control does.
    qApp->installEventFilter(this);
}

TFrmMainForm::~TFrmMainForm() {
    Settings.SetOnChanged(nullptr);
    Model.SetOnChanged(nullptr);
    qApp->removeEventFilter(this);
}

void TFrmMainForm::StartTimers() {
    tmrClearMemory = new QTimer(this);
    tmrClearMemory->setObjectName("tmrClearMemory");
    tmrClearMemory->setInterval(1000);
    connect(tmrClearMemory, &QTimer::timeout, this, [this] { tmrClearMemoryTimer(); });
    tmrClearMemory->start(); // then only while something happens (eventFilter)

    // Runs only while a trim handle is held or the trim bar is resized (TrimBarEvent).
    tmrPaintSP = new QTimer(this);
    tmrPaintSP->setObjectName("tmrPaintSP");
    tmrPaintSP->setInterval(10);
    connect(tmrPaintSP, &QTimer::timeout, this, [this] { tmrPaintSPTimer(); });

    // Kept for the layout of the window's parts; nothing switches it on.
    tmrAutoUpdate = new QTimer(this);
    tmrAutoUpdate->setObjectName("tmrAutoUpdate");
    tmrAutoUpdate->setInterval(10000);
}

QRegion TFrmMainForm::WindowRegion() const {
    return mask();
}

void TFrmMainForm::CutWindowRegion() {
    // Every pixel of the transparent colour, the colour of the picture's bottom-left pixel,
    // is cut out of the window.
    if (Background.isNull())
        return;
    const QRgb transparent = Background.toImage().pixel(0, Background.height() - 1);
    setMask(Background.createMaskFromColor(QColor::fromRgba(transparent), Qt::MaskInColor));
}

// --- show, resize, close ---

void TFrmMainForm::showEvent(QShowEvent* event) {
    if (!Shown) {
        Shown = true;
        FormShow();
    }
    QWidget::showEvent(event);
}

void TFrmMainForm::FormShow() {
    // The splash first: the whole start-up runs inside it. A start-up that asked the program
    // to end leaves the window off the screen until the event loop has ended.
    if (ShowSplash && !ShowSplash()) {
        setAttribute(Qt::WA_DontShowOnScreen);
        return;
    }
    if (!RegionMade) {
        RegionMade = true;
        CutWindowRegion();
    }
    // Centre the picture on the desktop.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect desk = screen->availableGeometry();
        move(desk.center() - QPoint(kDesignWidth / 2, kDesignHeight / 2));
    }
    FillSettingsControls();
    if (SourceController)
        AcceptFileDropsOn(*this, *SourceController);
    Settings.ApplyProfile();
}

void TFrmMainForm::FillSettingsControls() {
    // The selectors are appended to, never emptied, as the model's lists are filled once.
    cbbOutputFiletype->addItems(ToQStringList(Settings.OutputTypeChoices()));
    cbbProfile->addItems(ToQStringList(Settings.ProfileChoices()));
    MirrorSettings();
    Model.Load();
}

void TFrmMainForm::MirrorSettings() {
    // The profile list is built again when custom profiles change.
    const QStringList profiles = ToQStringList(Settings.ProfileChoices());
    QStringList shown;
    for (int i = 0; i < cbbProfile->count(); ++i)
        shown << cbbProfile->itemText(i);
    if (shown != profiles && cbbProfile->count() > 0) {
        cbbProfile->clear();
        cbbProfile->addItems(profiles);
    }
    cbbOutputFiletype->setCurrentIndex(Settings.OutputType());
    cbbProfile->setCurrentIndex(Settings.Profile());
    for (QComboBox* box : {cbbOutputFiletype, cbbProfile})
        TooltipWhenCut(*box, box->currentText(), box->width() - 28); // less the arrow
}

void TFrmMainForm::MirrorModel() {
    // Set only on a change, so a text typed in from elsewhere keeps its cursor.
    const QString folder = QString::fromStdString(Model.OutputFolder());
    if (edtOutputFolder->text() != folder) {
        edtOutputFolder->setText(folder);
        // A long folder shows from its beginning; the tooltip shows it whole.
        edtOutputFolder->setCursorPosition(0);
    }
    TooltipWhenCut(*edtOutputFolder, folder, edtOutputFolder->width() - 8); // less the frame
    chkShowOutputDirectory->setChecked(Model.ShowOutputDirectory());
    chkShutdown->setChecked(Model.Shutdown());
}

void TFrmMainForm::cbbOutputFiletypeChange(int index) {
    Settings.SetOutputType(index);
    Settings.ApplyProfile();
}

void TFrmMainForm::cbbProfileChange(int index) {
    Settings.SetProfile(index);
    Settings.ApplyProfile();
}

void TFrmMainForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FormResize();
}

void TFrmMainForm::FormResize() {
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    LayOutAnchored();
}

void TFrmMainForm::LayOutAnchored() {
    // The source list follows the part of the window that the background picture's outline
    // leaves visible, so the minimum size, taller than the picture, never pushes the list's
    // lower rows out of sight.
    if (!dxTreeSourceFileInfo)
        return;
    const int visibleWidth = std::min(width(), kDesignWidth);
    const int visibleHeight = std::min(height(), kDesignHeight);
    dxTreeSourceFileInfo->setGeometry(
        kGridPlace.left(), kGridPlace.top(),
        std::max(0, visibleWidth - kGridRightMargin - kGridPlace.left()),
        std::max(0, visibleHeight - kGridBottomMargin - kGridPlace.top()));
}

void TFrmMainForm::closeEvent(QCloseEvent* event) {
    if (!Closing) {
        Closing = true;
        FormClose();
    }
    event->accept();
}

void TFrmMainForm::FormClose() {
    Ports.Commands.ReleasePreview();
    Model.Save(); // a failure is reported; the program ends all the same
    Ports.Application.EndProgram();
}

void TFrmMainForm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), SkinBackgroundColour());
    p.drawPixmap(0, 0, Background);
}

void TFrmMainForm::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowTitleChange && lblTitle)
        lblTitle->setText(windowTitle());
    QWidget::changeEvent(event);
}

// --- window commands and timers ---

void TFrmMainForm::actMinimizeExecute() {
    showMinimized();
}

void TFrmMainForm::actCloseWindowExecute() {
    close();
}

void TFrmMainForm::tmrClearMemoryTimer() {
    Trimming = true;
    TrimWorkingSet(Ports.Events);
    Trimming = false;
    if (!TrimTicks.AfterTick())
        tmrClearMemory->stop();
}

void TFrmMainForm::tmrPaintSPTimer() {
    // Qt redraws an exposed handle by itself; the tick only has to draw a handle at a new
    // place.
    QWidget* handles[] = {Splitter1, Splitter2};
    bool moved = false;
    for (int i = 0; i < 2; ++i) {
        if (handles[i]->geometry() != HandleDrawnAt[i]) {
            HandleDrawnAt[i] = handles[i]->geometry();
            handles[i]->update();
            moved = true;
        }
    }
    if (!PaintTicks.AfterTick(moved))
        tmrPaintSP->stop();
}

// --- commands ---

void TFrmMainForm::btnOptionsClick() {
    Ports.Commands.ShowOptions();
}

void TFrmMainForm::btnConvertClick() {
    if (!Job)
        return;
    Job->State().FilesDone = 0;
    Job->RunConversionJob();
}

void TFrmMainForm::AttachSourceList(QWidget& grid, TSourceFileController& controller,
                                    TTrimEditor& trim) {
    Panel1->AttachEditor(trim);
    if (dxTreeSourceFileInfo != &grid) {
        delete dxTreeSourceFileInfo; // the place holder
        dxTreeSourceFileInfo = &grid;
    }
    grid.setObjectName("dxTreeSourceFileInfo");
    LayOutAnchored();
    SourceController = &controller;
    connect(btnOpenFile, &QAbstractButton::clicked, this, [&controller] { controller.OpenFlow(); });
    connect(btnRemoveFile, &QAbstractButton::clicked, this,
            [&controller] { controller.RemoveCommand(); });
    connect(btnClearFile, &QAbstractButton::clicked, this,
            [&controller] { controller.ClearCommand(); });
    if (Shown)
        AcceptFileDropsOn(*this, controller);
}

void TFrmMainForm::AttachConversionJob(TConversionJob& job) {
    Job = &job;
}

void TFrmMainForm::AttachSplash(std::function<bool()> showSplash) {
    ShowSplash = std::move(showSplash);
}

void TFrmMainForm::SetEnabled(bool enabled) {
    setEnabled(enabled);
}

// The progress window is a window of its own: while it is the active one, the user is at the
// program too.
bool TFrmMainForm::IsActive() const {
    return QApplication::activeWindow() != nullptr;
}

void TFrmMainForm::btnSelectOutputFolderClick() {
    Model.SetOutputFolder(
        SelectOutputFolder(Model.OutputFolder(), Ports.FolderBrowser, Ports.MessageBox));
}

void TFrmMainForm::Label3Click() {
    OpenCodecDownload(Ports.Desktop);
}

void TFrmMainForm::actUpdateExecute() {
    Update.Execute();
}

void TFrmMainForm::ActSysHomePageExecute() {
    Ports.Commands.OpenHomePage();
}
void TFrmMainForm::ActSysEmailExecute() {
    Ports.Commands.SendSupportEmail();
}
void TFrmMainForm::ActSysHelpExecute() {
    Ports.Commands.OpenHelp();
}
void TFrmMainForm::ActSysAboutExecute() {
    Ports.Commands.ShowAbout();
}

} // namespace clavenor
