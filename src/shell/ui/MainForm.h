#pragma once
// TFrmMainForm: the program's single main window. A frameless window cut to the outline of
// its background picture, holding the preview, the trim bar, the source list, the settings
// selectors, the output folder, the job options and the command buttons. The window sees
// every key before the focused control does (the shortcut table), can be dragged by its
// title and its background, and trims the heap every second. Its state lives in models that
// it mirrors: the selectors in ConversionSettings, the output folder and the job options in
// TMainWindowModel.

#include "engine/JobPorts.h"
#include "preview/ui/VideoSurface.h"
#include "shell/MainWindowLayout.h"
#include "shell/Shortcuts.h"
#include "shell/WorkingSet.h"
#include "sources/ui/TrimBar.h"
#include "widgets/WindowDrag.h"

#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QSlider;
class QTimer;

namespace clavenor {

class ConversionSettings;
class IFolderBrowser;
class IMainFormCommands;
class TConversionJob;
class TMainWindowModel;
class TPictureButton;
class TSourceFileController;
class TTrimEditor;
class TUpdateCommand;

// The main window's collaborators; all outlive the window.
struct TMainFormPorts {
    IMessageBoxPort& MessageBox;   // ShowMessageBox
    IFolderBrowser& FolderBrowser; // BrowseForFolder
    IDesktopServices& Desktop;     // the codec download link
    IEventPump& Events;            // TrimWorkingSet's pass of pending events
    IApplicationPort& Application; // ends the program after the close sequence
    IMainFormCommands& Commands;   // help, about, links, Options dialog, preview
};

class TFrmMainForm : public QWidget, public IMainWindowPort {
    Q_OBJECT
public:
    // The window mirrors model (output folder, job options) and settings (the selectors);
    // btnUpdate runs update. All outlive the window. videoSurface makes the preview's video
    // window DSVideoWindowEx1; without one it is the plain black surface.
    TFrmMainForm(TMainWindowModel& model, ConversionSettings& settings, TUpdateCommand& update,
                 TMainFormPorts ports, const TVideoSurfaceFactory& videoSurface = {},
                 QWidget* parent = nullptr);
    ~TFrmMainForm() override;

    // Design size of the client area and of the background picture.
    static constexpr int kDesignWidth = 692;
    static constexpr int kDesignHeight = 456;
    // The minimum size set on every resize.
    static constexpr int kMinimumWidth = 686;
    static constexpr int kMinimumHeight = 519;
    // The source list's design place; it is anchored on all four sides.
    static constexpr QRect kGridPlace{22, 292, 525, 138};

    // --- controls (objectName = the member's name) ---
    QLabel* lblTitle = nullptr;
    TPictureButton* btnWindowMinimize = nullptr;
    TPictureButton* btnWindowClose = nullptr;
    TPictureButton* btnHomePage = nullptr;
    TPictureButton* btnEMail = nullptr;
    TPictureButton* btnHelp = nullptr;
    TPictureButton* btnAbout = nullptr;
    QWidget* DSVideoWindowEx1 = nullptr; // from the video surface factory
    QWidget* panLogo = nullptr;
    QLabel* imgLOGO = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* lblOutputFileTypeName = nullptr;
    QComboBox* cbbOutputFiletype = nullptr;
    QLabel* lblProfileSettings = nullptr;
    QComboBox* cbbProfile = nullptr;
    TPictureButton* btnOptions = nullptr;
    QLabel* lblOutputFolderInfo = nullptr;
    QLineEdit* edtOutputFolder = nullptr;
    TPictureButton* RzBmpButton1 = nullptr;
    QCheckBox* chkShutdown = nullptr;
    QLabel* Label1 = nullptr;
    QCheckBox* chkShowOutputDirectory = nullptr;
    QLabel* Label2 = nullptr;
    TTrimBar* Panel1 = nullptr;
    QLabel* Panel2 = nullptr;
    QWidget* Splitter1 = nullptr;
    QLabel* Panel4 = nullptr;
    QWidget* Splitter2 = nullptr;
    QLabel* Panel3 = nullptr;
    TPictureButton* btnPlay = nullptr;
    TPictureButton* btnPause = nullptr;
    TPictureButton* btnStop = nullptr;
    QLabel* imgPlay = nullptr;
    QLabel* pnlCurTime = nullptr;
    QLabel* Label3 = nullptr;
    QWidget* dxTreeSourceFileInfo = nullptr; // the source list's place until the grid is set
    TPictureButton* btnOpenFile = nullptr;
    TPictureButton* btnRemoveFile = nullptr;
    TPictureButton* btnClearFile = nullptr;
    TPictureButton* btnConvert = nullptr;
    TPictureButton* btnSelectOutputFolder = nullptr; // never shown
    TPictureButton* btnUpdate = nullptr;             // never shown
    QSlider* dstrckbrMainform = nullptr;             // never shown
    QProgressBar* pbPlayState = nullptr;             // never shown
    QLabel* imgL = nullptr;                          // never shown
    QLabel* imgR = nullptr;                          // never shown
    QTimer* tmrClearMemory = nullptr;
    QTimer* tmrPaintSP = nullptr;
    QTimer* tmrAutoUpdate = nullptr;

    // The source list: puts grid (dxTreeSourceFileInfo) in its place and binds Add, Remove,
    // Clear and the files dropped on the window to controller. Both outlive the window's use
    // of them.
    void AttachSourceList(QWidget& grid, TSourceFileController& controller, TTrimEditor& trim);
    // The conversion job that Convert starts.
    void AttachConversionJob(TConversionJob& job);
    // The splash that the show handler shows first, with the start-up inside it; it returns
    // whether the program goes on (false: the start-up asked it to end).
    void AttachSplash(std::function<bool()> showSplash);

    // The job's view of the window (IMainWindowPort).
    void SetEnabled(bool enabled) override;
    bool IsActive() const override;

    // --- operations ---
    // Fills the settings selectors and loads the user settings into the model.
    void FillSettingsControls();

    // --- handlers ---
    void FormShow();
    void FormResize();
    void FormClose();
    // The shortcut table; returns the action taken (None when the key is not a shortcut).
    TShortcutAction FormKeyDown(const TShortcutKey& key);
    void actMinimizeExecute();
    void actCloseWindowExecute();
    void tmrClearMemoryTimer();
    void tmrPaintSPTimer();
    void btnOptionsClick();
    void btnConvertClick();
    void btnSelectOutputFolderClick();
    void Label3Click();
    void cbbOutputFiletypeChange(int index);
    void cbbProfileChange(int index);
    void actUpdateExecute();
    void ActSysHomePageExecute();
    void ActSysEmailExecute();
    void ActSysHelpExecute();
    void ActSysAboutExecute();

    // The window region cut from the background picture (empty before the first show).
    QRegion WindowRegion() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The controls by area of the window (MainFormControls.cpp).
    void BuildControls(const TVideoSurfaceFactory& videoSurface);
    void BuildTitleBar();
    void BuildPreview(const TVideoSurfaceFactory& videoSurface);
    void BuildTrimBar();
    void BuildSettingsArea();
    void BuildJobOptions();
    void BuildSourceList();
    void BuildCommandButtons();
    void BuildHiddenControls();
    void FitSettingsLabels();

    void StartTimers();
    void LayOutAnchored();
    void CutWindowRegion();
    void MirrorSettings();
    void MirrorModel();
    bool TrimBarEvent(QObject* watched, QEvent* event);

    TMainWindowModel& Model;
    ConversionSettings& Settings;
    TUpdateCommand& Update;
    TMainFormPorts Ports;
    TTrimPaintTicks PaintTicks;
    TWorkingSetTicks TrimTicks;
    bool Trimming = false; // inside tmrClearMemory's own pass of pending events
    QPixmap Background;
    bool Shown = false;
    bool RegionMade = false;
    bool Closing = false;
    TWindowDrag Drag;       // by the title and the background
    QRect HandleDrawnAt[2]; // where tmrPaintSP last drew the two trim handles
    TSourceFileController* SourceController = nullptr;
    TConversionJob* Job = nullptr;
    std::function<bool()> ShowSplash;
};

} // namespace clavenor
