// The main window's controls, built by area of the window: title bar, links, preview, trim
// bar, settings, job options, source list, command buttons and the controls never shown.
// Places are design pixels of the 692 x 456 client area.

#include "shell/MainFormCommands.h"
#include "shell/MainWindowLayout.h"
#include "shell/MainWindowModel.h"
#include "shell/ui/MainForm.h"
#include "widgets/Skin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSlider>

namespace clavenor {

namespace {

// The settings labels stand in front of their boxes at this left edge, with at least this gap;
// they never reach into the preview's column.
constexpr int kSettingsBoxLeft = 368;
constexpr int kLabelGap = 5;
constexpr int kSettingsLeftLimit = 283; // the preview ends at 279
// FitSettingsLabels stops shrinking a label's font at this pixel size, so a label that still does
// not fit keeps this size and is only moved.
constexpr int kSmallestLabelPixels = 9;

// Makes a label with white text on a see-through background at place, so the background picture
// shows around the letters. The default font is built anew on each call.
QLabel* SkinLabel(QWidget* parent, const char* name, const QString& text, QPoint place,
                  const QFont& font = SkinFont(11)) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(font);
    label->setAttribute(Qt::WA_TranslucentBackground);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(p);
    label->move(place);
    // Sizes the label to its text in the font just set; a caller that needs a fixed box, as the
    // title does, sets the geometry after this.
    label->adjustSize();
    return label;
}

// Scaled contents stretch the skin picture to fill place, so the picture's own size does not
// decide the label's size.
QLabel* PictureLabel(QWidget* parent, const char* name, const QString& picture, QRect place) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setPixmap(SkinPicture(picture));
    label->setScaledContents(true);
    label->setGeometry(place);
    return label;
}

// The tooltip is set only for a non-empty hint, so buttons made without one have no tooltip at
// all.
TPictureButton* SkinButton(QWidget* parent, const char* name, const QString& picture, QPoint place,
                           const QString& hint = {}) {
    auto* button = new TPictureButton(picture, parent);
    button->setObjectName(name);
    button->move(place);
    if (!hint.isEmpty())
        button->setToolTip(hint);
    return button;
}

void FillWithBackground(QWidget& widget, const QColor& colour) {
    // Without auto-fill the Window colour set below would not be painted behind the widget.
    widget.setAutoFillBackground(true);
    QPalette p = widget.palette();
    p.setColor(QPalette::Window, colour);
    widget.setPalette(p);
}

} // namespace

// The order matters: BuildHiddenControls hands the trim pictures to Panel1, so BuildTrimBar must
// run before it, and the cursor loop below dereferences buttons from several areas, so every Build
// step must come first.
void TFrmMainForm::BuildControls(const TVideoSurfaceFactory& videoSurface) {
    BuildTitleBar();
    BuildPreview(videoSurface);
    BuildSettingsArea();
    BuildJobOptions();
    BuildTrimBar();
    BuildSourceList();
    BuildCommandButtons();
    BuildHiddenControls();
    for (TPictureButton* b : {btnOptions, RzBmpButton1, btnOpenFile, btnRemoveFile, btnClearFile,
                              btnConvert, btnPlay, btnPause, btnStop})
        b->setCursor(Qt::PointingHandCursor);
}

void TFrmMainForm::BuildTitleBar() {
    // The label takes the window title as it is at build time; its geometry is then fixed to a 537
    // x 27 box in place of the size adjustSize gave it.
    lblTitle = SkinLabel(this, "lblTitle", windowTitle(), QPoint(63, 32), SkinFont(19, true));
    lblTitle->setGeometry(63, 32, 537, 27);
    // The window filters the title's mouse events, so a left-button press or move on it starts the
    // window drag in eventFilter.
    lblTitle->installEventFilter(this);
    btnWindowMinimize = SkinButton(this, "btnWindowMinimize", "minimize", QPoint(606, 28));
    btnWindowClose = SkinButton(this, "btnWindowClose", "close", QPoint(640, 28));
    connect(btnWindowMinimize, &QAbstractButton::clicked, this, [this] { actMinimizeExecute(); });
    connect(btnWindowClose, &QAbstractButton::clicked, this, [this] { actCloseWindowExecute(); });

    // The links beside the title.
    btnHomePage = SkinButton(this, "btnHomePage", "homepage", QPoint(406, 73));
    btnEMail = SkinButton(this, "btnEMail", "email", QPoint(459, 73));
    btnHelp = SkinButton(this, "btnHelp", "help", QPoint(565, 73));
    btnHelp->setProperty("hint", "Help (F1)"); // a hint that is not shown
    btnAbout = SkinButton(this, "btnAbout", "about", QPoint(618, 73));
    for (TPictureButton* b : {btnHomePage, btnEMail, btnHelp, btnAbout})
        b->setCursor(Qt::PointingHandCursor);
    connect(btnHomePage, &QAbstractButton::clicked, this, [this] { ActSysHomePageExecute(); });
    connect(btnEMail, &QAbstractButton::clicked, this, [this] { ActSysEmailExecute(); });
    connect(btnHelp, &QAbstractButton::clicked, this, [this] { ActSysHelpExecute(); });
    connect(btnAbout, &QAbstractButton::clicked, this, [this] { ActSysAboutExecute(); });
}

void TFrmMainForm::BuildPreview(const TVideoSurfaceFactory& videoSurface) {
    // The video window; the logo panel fills it while no video is shown.
    DSVideoWindowEx1 = videoSurface ? videoSurface(this) : MakePlainVideoSurface(this);
    DSVideoWindowEx1->setObjectName("DSVideoWindowEx1");
    DSVideoWindowEx1->setGeometry(26, 76, 253, 152);
    const QPixmap logo = SkinPicture("logo");
    // The logo panel is a child of the video window and covers all of its 253 x 152 pixels.
    panLogo = new QWidget(DSVideoWindowEx1);
    panLogo->setObjectName("panLogo");
    panLogo->setGeometry(0, 0, 253, 152);
    FillWithBackground(*panLogo, Qt::black);
    imgLOGO = new QLabel(panLogo);
    imgLOGO->setObjectName("imgLOGO");
    imgLOGO->setPixmap(logo);
    // Centres the logo by integer halves: a 200 x 100 logo gives (253 - 200) / 2 = 26 and (152 -
    // 100) / 2 = 26. A logo larger than the panel gets negative offsets and is clipped.
    imgLOGO->setGeometry((253 - logo.width()) / 2, (152 - logo.height()) / 2, logo.width(),
                         logo.height());

    // The player's buttons and time display under the trim bar.
    btnPlay = SkinButton(this, "btnPlay", "play", QPoint(36, 261), "Ctrl + P");
    btnPause = SkinButton(this, "btnPause", "pause", QPoint(68, 261), "Ctrl + U");
    btnStop = SkinButton(this, "btnStop", "stop", QPoint(99, 261), "Ctrl + T");
    // The player buttons go straight to the Commands port; FormKeyDown's Play, Pause and Stop
    // shortcuts click these same buttons.
    connect(btnPlay, &QAbstractButton::clicked, this, [this] { Ports.Commands.Play(); });
    connect(btnPause, &QAbstractButton::clicked, this, [this] { Ports.Commands.Pause(); });
    connect(btnStop, &QAbstractButton::clicked, this, [this] { Ports.Commands.Stop(); });
    imgPlay = PictureLabel(this, "imgPlay", "timedisplay", QRect(146, 253, 136, 38));
    pnlCurTime = new QLabel("00:00:00", this);
    pnlCurTime->setObjectName("pnlCurTime");
    pnlCurTime->setGeometry(171, 264, 81, 17);
    pnlCurTime->setAlignment(Qt::AlignCenter);
    pnlCurTime->setFont(SkinFont(13, true));
    pnlCurTime->setStyleSheet("QLabel { background: black; color: #7FC4FF; }");
}

void TFrmMainForm::BuildTrimBar() {
    // As laid out at start: left fill 1, handle 19, middle 220, handle 19, right fill 1.
    Panel1 = new TTrimBar(this);
    // Only moved here; the bar's size comes from TTrimBar itself.
    Panel1->move(22, 234);
    Panel1->installEventFilter(this); // a resize moves the handles
    // The trim bar's parts are kept under the window's own member names, so TrimBarEvent can match
    // watched against Splitter1, Splitter2 and Panel1.
    Panel2 = Panel1->Panel2;
    Splitter1 = Panel1->Splitter1;
    Panel4 = Panel1->Panel4;
    Splitter2 = Panel1->Splitter2;
    Panel3 = Panel1->Panel3;
    for (QWidget* handle : {Splitter1, Splitter2})
        handle->installEventFilter(this); // a held handle moves
}

void TFrmMainForm::BuildSettingsArea() {
    Image1 = PictureLabel(this, "Image1", "separator", QRect(290, 125, 379, 5));
    lblOutputFileTypeName =
        SkinLabel(this, "lblOutputFileTypeName", "Output FileType:", QPoint(288, 136));
    cbbOutputFiletype = new QComboBox(this);
    cbbOutputFiletype->setObjectName("cbbOutputFiletype");
    // Both boxes and the folder field share kSettingsBoxLeft, the edge FitSettingsLabels measures
    // against. The narrower boxes end at 368 + 217 = 585, ten pixels before the buttons at 595.
    cbbOutputFiletype->setGeometry(kSettingsBoxLeft, 133, 297, 21);
    lblProfileSettings =
        SkinLabel(this, "lblProfileSettings", "Profile Settings:", QPoint(291, 164));
    cbbProfile = new QComboBox(this);
    cbbProfile->setObjectName("cbbProfile");
    cbbProfile->setGeometry(kSettingsBoxLeft, 160, 217, 21);
    for (QComboBox* box : {cbbOutputFiletype, cbbProfile}) {
        box->setFont(SkinFont(12));
        box->setEditable(false);
    }
    // Only the user's picks are change events; a selection made by the program is not.
    connect(cbbOutputFiletype, &QComboBox::activated, this,
            [this](int index) { cbbOutputFiletypeChange(index); });
    connect(cbbProfile, &QComboBox::activated, this,
            [this](int index) { cbbProfileChange(index); });
    // btnOptions sits beside the profile box, the same way the browse button sits beside the
    // folder field.
    btnOptions = SkinButton(this, "btnOptions", "options", QPoint(595, 160), "Ctrl + N");
    connect(btnOptions, &QAbstractButton::clicked, this, [this] { btnOptionsClick(); });

    lblOutputFolderInfo =
        SkinLabel(this, "lblOutputFolderInfo", "Output Folder:", QPoint(298, 191));
    edtOutputFolder = new QLineEdit(this);
    edtOutputFolder->setObjectName("edtOutputFolder");
    edtOutputFolder->setGeometry(kSettingsBoxLeft, 188, 217, 21);
    edtOutputFolder->setFont(SkinFont(12));
    // Read-only, so the user cannot type a folder; textChanged below still fires for text the
    // program sets.
    edtOutputFolder->setReadOnly(true);
    // A text put into the field from elsewhere is the folder from then on. The model's own
    // folder comes back as the same text and changes nothing, so its bytes stay as they are.
    connect(edtOutputFolder, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text != QString::fromStdString(Model.OutputFolder()))
            Model.SetOutputFolder(text.toStdString());
    });
    RzBmpButton1 = SkinButton(this, "RzBmpButton1", "browse", QPoint(595, 188), "Ctrl + N");
    connect(RzBmpButton1, &QAbstractButton::clicked, this,
            [this] { btnSelectOutputFolderClick(); });
    // Must come after all three settings labels exist, since it resizes and moves each of them.
    FitSettingsLabels();

    // The codec link.
    Label3 = SkinLabel(this, "Label3", "Click here to download the coder", QPoint(296, 272));
    QFont underlined = Label3->font();
    underlined.setUnderline(true);
    Label3->setFont(underlined);
    // Sized again because the underlined font is set after SkinLabel's own adjustSize.
    Label3->adjustSize();
    Label3->setCursor(Qt::PointingHandCursor);
    // eventFilter calls Label3Click on a left-button release inside the label and consumes that
    // event.
    Label3->installEventFilter(this);
}

void TFrmMainForm::FitSettingsLabels() {
    // A label whose text would touch its box moves left, and when even that leaves no room
    // it is drawn a size smaller; its text is never cut.
    for (QLabel* label : {lblOutputFileTypeName, lblProfileSettings, lblOutputFolderInfo}) {
        // Measures the label in its current font before the fit test.
        label->adjustSize();
        QFont font = label->font();
        // If the font's size was given in points, pixelSize() is -1, the second condition is false
        // and the label is never shrunk; it is then only moved.
        while (!LabelFits(label->width(), kSettingsBoxLeft, kLabelGap, kSettingsLeftLimit) &&
               font.pixelSize() > kSmallestLabelPixels) {
            font.setPixelSize(font.pixelSize() - 1);
            label->setFont(font);
            label->adjustSize();
        }
        // Only the left edge changes; each label keeps the row it was built on.
        label->move(
            LabelLeft(label->x(), label->width(), kSettingsBoxLeft, kLabelGap, kSettingsLeftLimit),
            label->y());
    }
}

void TFrmMainForm::BuildJobOptions() {
    chkShutdown = new QCheckBox(this);
    chkShutdown->setObjectName("chkShutdown");
    chkShutdown->move(294, 226);
    Label1 = SkinLabel(this, "Label1", "Shutdown computer when job is finished.", QPoint(313, 227));
    chkShowOutputDirectory = new QCheckBox(this);
    chkShowOutputDirectory->setObjectName("chkShowOutputDirectory");
    chkShowOutputDirectory->move(294, 246);
    Label2 = SkinLabel(this, "Label2", "Show output directory when done", QPoint(313, 247));
    for (QCheckBox* box : {chkShutdown, chkShowOutputDirectory}) {
        // The same style is applied to both job option boxes.
        box->setStyleSheet(
            "QCheckBox { background: #3D414D; spacing: 0px; }"
            "QCheckBox::indicator { width: 11px; height: 11px; border: 1px solid #8A96A8;"
            " border-radius: 3px; background: #2A2E36; }"
            "QCheckBox::indicator:hover { border-color: #B8C4D4; }"
            "QCheckBox::indicator:checked { background: #3B8EEA; border-color: #6CB6FF;"
            " image: url(:/skin/check.png); }");
        // The 11 pixel indicator plus a 1 pixel border on each side is 13 pixels, and with zero
        // spacing the box is just its indicator; the text is the separate label beside it.
        box->resize(13, 13);
        FillWithBackground(*box, SkinBackgroundColour());
    }
    // The boxes are the model's switches.
    connect(chkShutdown, &QCheckBox::toggled, this, [this](bool on) { Model.SetShutdown(on); });
    connect(chkShowOutputDirectory, &QCheckBox::toggled, this,
            [this](bool on) { Model.SetShowOutputDirectory(on); });
    // A click on a box's text ticks the box, as on any desktop.
    for (QLabel* label : {Label1, Label2}) {
        // eventFilter toggles the matching box on a left-button release inside the label; the
        // event then goes on to the label.
        label->installEventFilter(this);
        label->setCursor(Qt::PointingHandCursor);
    }
}

void TFrmMainForm::BuildSourceList() {
    // A place holder until the grid is attached.
    dxTreeSourceFileInfo = new QWidget(this);
    dxTreeSourceFileInfo->setObjectName("dxTreeSourceFileInfo");
    dxTreeSourceFileInfo->setGeometry(kGridPlace);
}

void TFrmMainForm::BuildCommandButtons() {
    // The four buttons are stacked 34 pixels apart, from 289 to 391.
    btnOpenFile = SkinButton(this, "btnOpenFile", "openfile", QPoint(555, 289), "Ctrl + O");
    btnRemoveFile = SkinButton(this, "btnRemoveFile", "removefile", QPoint(555, 323), "Ctrl + R");
    btnClearFile = SkinButton(this, "btnClearFile", "clearfile", QPoint(555, 357), "Ctrl + L");
    btnConvert = SkinButton(this, "btnConvert", "convert", QPoint(555, 391), "Ctrl + S");
    // Only Convert is connected in this file; Open, Remove and Clear get no connection here.
    connect(btnConvert, &QAbstractButton::clicked, this, [this] { btnConvertClick(); });
}

void TFrmMainForm::BuildHiddenControls() {
    btnSelectOutputFolder =
        SkinButton(this, "btnSelectOutputFolder", "browse", QPoint(595, 218), "Ctrl + B");
    // Hidden, yet FormKeyDown still clicks it for the SelectOutputFolder shortcut, which runs the
    // same handler as the visible browse button.
    btnSelectOutputFolder->hide();
    connect(btnSelectOutputFolder, &QAbstractButton::clicked, this,
            [this] { btnSelectOutputFolderClick(); });
    // Hidden and with no hint; a click on it, made by the program, runs actUpdateExecute.
    btnUpdate = SkinButton(this, "btnUpdate", "browse", QPoint(610, 249));
    btnUpdate->hide();
    connect(btnUpdate, &QAbstractButton::clicked, this, [this] { actUpdateExecute(); });
    // The slider and the progress bar are made hidden and get no connections here.
    dstrckbrMainform = new QSlider(Qt::Horizontal, this);
    dstrckbrMainform->setObjectName("dstrckbrMainform");
    dstrckbrMainform->hide();
    pbPlayState = new QProgressBar(this);
    pbPlayState->setObjectName("pbPlayState");
    pbPlayState->hide();
    // The trim handles' pictures.
    imgL = PictureLabel(this, "imgL", "trim_left", QRect(0, 0, 17, 19));
    imgL->hide();
    imgR = PictureLabel(this, "imgR", "trim_right", QRect(0, 0, 17, 19));
    imgR->hide();
    // Panel1 must already exist here, which is why BuildControls calls BuildTrimBar first.
    Panel1->SetPictures(SkinPicture("trim_outside"), SkinPicture("trim_inside"), imgL->pixmap(),
                        imgR->pixmap());
}

} // namespace clavenor
