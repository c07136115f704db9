/*
 * Builds the Options dialog in Qt and wires it to the settings and custom profiles. The option
 * boxes feed ConversionSettings::Select, and the custom profile box and buttons feed
 * TOptionsDialogModel and TCustomProfiles. The models' change callbacks come back through
 * MirrorOptions and MirrorCustomProfiles, which set the widgets with their signals blocked, so
 * mirroring never feeds back into a model. A show by the program takes the model's snapshot and
 * centres the dialog; OK, Cancel, Escape and the close box only hide it, so one dialog object is
 * shown again and again. The destructor unhooks both callbacks.
 */
#include "settings/ui/OptionForm.h"

#include "widgets/Skin.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace clavenor {

namespace {

// Ties one advanced option to its combo box's object name and its label text.
struct TOptionRow {
    TAdvancedOption Option;
    const char* Name;  // the combo box's objectName
    const char* Label; // its label's text
};

// Video down the left column, audio down the right, top to bottom.
constexpr TOptionRow kVideoRows[] = {
    {TAdvancedOption::VideoSize, "cbbVideoSize", "Video Size:"},
    {TAdvancedOption::VideoBitrate, "cbbVideoBitrate", "Video Bitrate(kbps):"},
    {TAdvancedOption::FrameRate, "cbbFramerate", "Frame Rate(fps):"},
    {TAdvancedOption::AspectRatio, "cbbAspectratio", "Aspect Ratio:"},
};
constexpr TOptionRow kAudioRows[] = {
    {TAdvancedOption::AudioBitrate, "cbbAudioBitrate", "Audio Bitrate(kbps):"},
    {TAdvancedOption::AudioSample, "cbbAudioSample", "Audio Sample(khz):"},
    {TAdvancedOption::AudioVolume, "cbbAudioVolumeGain", "Audio Volume(%):"},
    {TAdvancedOption::AudioChannels, "cbbAudioChannels", "Audio Channels:"},
};

// With auto-default off, a focused button does not take Enter; only the OK button, made the
// default below, answers it.
QPushButton* MakeButton(const char* name, const char* text, QWidget* parent) {
    auto* button = new QPushButton(QString::fromLatin1(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFont(SkinFont(12));
    button->setAutoDefault(false);
    button->setMinimumWidth(72);
    return button;
}

} // namespace

// CustomizeWindowHint with only the title and close hints leaves the title bar without minimise or
// maximise buttons.
TfrmOption::TfrmOption(ConversionSettings& settings, TCustomProfiles& profiles, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      Settings(settings), Profiles(profiles), Model(settings, profiles) {
    setObjectName("frmOption");
    setWindowTitle("Options");
    // The dialog is non-modal, so the main window stays usable and both views mirror the same
    // settings while it is open.
    setModal(false);
    ApplySkinPalette(*this);
    ApplySkinButtonStyle(*this);
    setFont(SkinFont(12));

    auto* top = new QHBoxLayout;
    lblCustomProfile = new QLabel("Custom Profile:", this);
    lblCustomProfile->setObjectName("lblCustomProfile");
    cbbCustomProfile = new QComboBox(this);
    cbbCustomProfile->setObjectName("cbbCustomProfile");
    cbbCustomProfile->setEditable(true);
    // NoInsert stops Enter from adding typed text as an item; the names come only from the model.
    cbbCustomProfile->setInsertPolicy(QComboBox::NoInsert);
    cbbCustomProfile->setMinimumWidth(160);
    lblCustomProfile->setBuddy(cbbCustomProfile);
    btnAdd = MakeButton("btnAdd", "Add", this);
    btnSave = MakeButton("btnSave", "Save", this);
    btnDel = MakeButton("btnDel", "Delete", this);
    top->addWidget(lblCustomProfile);
    top->addWidget(cbbCustomProfile, 1);
    top->addWidget(btnAdd);
    top->addWidget(btnSave);
    top->addWidget(btnDel);

    grpAdvOptions = new QGroupBox("Advanced Options", this);
    grpAdvOptions->setObjectName("grpAdvOptions");
    auto* grid = new QGridLayout(grpAdvOptions);
    grid->setHorizontalSpacing(10);
    grid->setColumnMinimumWidth(2, 16);
    // Each side has exactly four rows. Labels go in the given column and boxes in the next one, so
    // the video boxes take columns 0-1, the audio boxes take 3-4, and column 2 is the 16-pixel
    // gap.
    auto addRows = [&](const TOptionRow(&rows)[4], int column) {
        for (int r = 0; r < 4; ++r) {
            const TOptionRow& row = rows[r];
            auto* box = new QComboBox(grpAdvOptions);
            box->setObjectName(QString::fromLatin1(row.Name));
            box->setMinimumContentsLength(8);
            box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            // Items follow the Choices order, so a box index equals the settings index.
            for (const std::string& text : Settings.Choices(row.Option))
                box->addItem(QString::fromStdString(text));
            auto* label = new QLabel(QString::fromLatin1(row.Label), grpAdvOptions);
            // The label's name comes from the box's name: "cbbVideoSize" becomes "lblVideoSize".
            label->setObjectName(QString::fromLatin1(row.Name).replace(0, 3, "lbl"));
            label->setBuddy(box);
            grid->addWidget(label, r, column);
            grid->addWidget(box, r, column + 1);
            // The array is indexed by enum value, 0 to 7.
            OptionBoxes[static_cast<std::size_t>(row.Option)] = box;
            const TAdvancedOption option = row.Option;
            // activated fires only on a user choice, never on setCurrentIndex.
            connect(box, &QComboBox::activated, this,
                    [this, option](int index) { Settings.Select(option, index); });
        }
    };
    addRows(kVideoRows, 0);
    addRows(kAudioRows, 3);
    // These fields are set only after addRows has filled OptionBoxes, which OptionBox reads.
    cbbVideoSize = OptionBox(TAdvancedOption::VideoSize);
    cbbVideoBitrate = OptionBox(TAdvancedOption::VideoBitrate);
    cbbFramerate = OptionBox(TAdvancedOption::FrameRate);
    cbbAspectratio = OptionBox(TAdvancedOption::AspectRatio);
    cbbAudioBitrate = OptionBox(TAdvancedOption::AudioBitrate);
    cbbAudioSample = OptionBox(TAdvancedOption::AudioSample);
    cbbAudioVolumeGain = OptionBox(TAdvancedOption::AudioVolume);
    cbbAudioChannels = OptionBox(TAdvancedOption::AudioChannels);

    auto* bottom = new QHBoxLayout;
    btnApply = MakeButton("btnApply", "OK", this);
    btnApply->setDefault(true);
    btnCancel = MakeButton("btnCancel", "Cancel", this);
    bottom->addStretch(1);
    bottom->addWidget(btnApply);
    bottom->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    layout->addLayout(top);
    layout->addWidget(grpAdvOptions);
    layout->addLayout(bottom);

    setTabOrder(cbbCustomProfile, btnAdd);
    setTabOrder(btnAdd, btnSave);
    setTabOrder(btnSave, btnDel);
    setTabOrder(btnDel, cbbVideoSize);
    setTabOrder(cbbVideoSize, cbbVideoBitrate);
    setTabOrder(cbbVideoBitrate, cbbFramerate);
    setTabOrder(cbbFramerate, cbbAspectratio);
    setTabOrder(cbbAspectratio, cbbAudioBitrate);
    setTabOrder(cbbAudioBitrate, cbbAudioSample);
    setTabOrder(cbbAudioSample, cbbAudioVolumeGain);
    setTabOrder(cbbAudioVolumeGain, cbbAudioChannels);
    setTabOrder(cbbAudioChannels, btnApply);
    setTabOrder(btnApply, btnCancel);

    connect(cbbCustomProfile, &QComboBox::activated, this,
            [this](int index) { Model.CustomProfilePicked(index); });
    // textEdited fires only for typing, not for setEditText, so mirroring the text never counts as
    // user input.
    connect(cbbCustomProfile->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString& text) { Model.CustomProfileTyped(text.toStdString()); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnDel, &QPushButton::clicked, this, [this] { btnDelClick(); });
    connect(btnApply, &QPushButton::clicked, this, [this] { btnApplyClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });

    // The returned id is kept for RemoveOnChanged. The list has a single callback, so this
    // replaces any earlier one.
    SettingsView = Settings.AddOnChanged([this] { MirrorOptions(); });
    Profiles.List().SetOnChanged([this] { MirrorCustomProfiles(); });
    // The widgets get their first state here, before sizeHint fixes the size.
    MirrorOptions();
    MirrorCustomProfiles();
    // Fixed at the size the texts need, so no label or list is ever cut.
    setFixedSize(sizeHint());
}

TfrmOption::~TfrmOption() {
    // Unhooking keeps the models from calling into a destroyed dialog.
    Settings.RemoveOnChanged(SettingsView);
    Profiles.List().SetOnChanged(nullptr);
}

QComboBox* TfrmOption::OptionBox(TAdvancedOption option) const {
    return OptionBoxes[static_cast<std::size_t>(option)];
}

void TfrmOption::ShowOptions() {
    // On an already visible dialog, show() sends no show event, so raise and activateWindow only
    // bring it forward and no new snapshot is taken.
    show();
    raise();
    activateWindow();
}

void TfrmOption::FormShow() {
    Model.Shown();
}

void TfrmOption::btnAddClick() {
    Profiles.AddCustomProfile();
}

void TfrmOption::btnSaveClick() {
    Profiles.SaveCustomProfile();
}

void TfrmOption::btnDelClick() {
    Profiles.DeleteCustomProfile();
}

void TfrmOption::btnApplyClick() {
    // The profile list is refilled before the dialog hides.
    Model.Ok();
    hide();
}

void TfrmOption::btnCancelClick() {
    Model.Cancel();
    hide();
}

void TfrmOption::showEvent(QShowEvent* event) {
    // Only a show by the program runs the showing steps; restoring from the taskbar not.
    if (!event->spontaneous()) {
        FormShow();
        // Centring uses the frame size, so it runs after the showing steps.
        CentreOnDesktop();
    }
    QDialog::showEvent(event);
}

void TfrmOption::closeEvent(QCloseEvent* event) {
    // The close box only hides: it neither restores the snapshot nor refills the profiles.
    event->accept();
    hide();
}

// Escape reaches reject, so it restores the snapshot like Cancel, unlike the close box.
void TfrmOption::reject() {
    btnCancelClick();
}

void TfrmOption::CentreOnDesktop() {
    QScreen* screen = this->screen();
    // The dialog may have no screen yet, and then it is left where it is.
    if (!screen)
        return;
    // frameGeometry includes the title bar, so the whole window is centred within the available
    // area, which leaves out panels and taskbars.
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

void TfrmOption::MirrorOptions() {
    for (TAdvancedOption option : cAdvancedOptions) {
        QComboBox* box = OptionBox(option);
        // The blocker keeps setCurrentIndex from emitting signals; an index of -1 leaves the box
        // with no selection.
        const QSignalBlocker quiet(box);
        box->setCurrentIndex(Settings.Index(option));
    }
}

void TfrmOption::MirrorCustomProfiles() {
    const CustomProfileList& list = Profiles.List();
    const QSignalBlocker quiet(cbbCustomProfile);
    // The caret is saved because clear, addItem and setEditText can move it while the user types.
    const int cursor = cbbCustomProfile->lineEdit()->cursorPosition();
    cbbCustomProfile->clear();
    for (const std::string& name : list.Names())
        cbbCustomProfile->addItem(QString::fromStdString(name));
    cbbCustomProfile->setCurrentIndex(list.Selection());
    const QString text = QString::fromStdString(list.Text());
    // When the text already matches, for example a selected name, it is not set again and the
    // caret stays where it is.
    if (cbbCustomProfile->currentText() != text) {
        cbbCustomProfile->setEditText(text);
        // The caret is clamped to the new text: a caret at 7 with text "abc" goes to 3.
        cbbCustomProfile->lineEdit()->setCursorPosition(std::min<int>(cursor, text.size()));
    }
}

} // namespace clavenor
