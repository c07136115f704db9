#pragma once
// TfrmOption: the Options dialog. Shows the eight advanced options of the live settings
// (a change here is a change of ConversionSettings, which the main window mirrors too) and
// manages custom profiles. Fixed size, only a close box, centred on the desktop, modeless.
// What it decides lives in TOptionsDialogModel and TCustomProfiles; the widgets mirror them.

#include "settings/ConversionSettings.h"
#include "settings/CustomProfiles.h"

#include <QDialog>

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace clavenor {

class TfrmOption : public QDialog {
    Q_OBJECT
public:
    // None is owned; all outlive the dialog.
    TfrmOption(ConversionSettings& settings, TCustomProfiles& profiles, QWidget* parent = nullptr);
    ~TfrmOption() override;

    // Shows the dialog without blocking the main window, or brings it to the front.
    void ShowOptions();

    QLabel* lblCustomProfile = nullptr;
    QComboBox* cbbCustomProfile = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnDel = nullptr;
    QGroupBox* grpAdvOptions = nullptr;
    QComboBox* cbbVideoSize = nullptr;
    QComboBox* cbbVideoBitrate = nullptr;
    QComboBox* cbbFramerate = nullptr;
    QComboBox* cbbAspectratio = nullptr;
    QComboBox* cbbAudioBitrate = nullptr;
    QComboBox* cbbAudioSample = nullptr;
    QComboBox* cbbAudioVolumeGain = nullptr;
    QComboBox* cbbAudioChannels = nullptr;
    QPushButton* btnApply = nullptr;
    QPushButton* btnCancel = nullptr;

    // Handlers
    void FormShow();
    void btnAddClick();
    void btnSaveClick();
    void btnDelClick();
    void btnApplyClick();
    void btnCancelClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override; // Esc: Cancel

private:
    QComboBox* OptionBox(TAdvancedOption option) const;
    void MirrorOptions();
    void MirrorCustomProfiles();
    void CentreOnDesktop();

    ConversionSettings& Settings;
    TCustomProfiles& Profiles;
    TOptionsDialogModel Model;
    std::array<QComboBox*, cAdvancedOptionCount> OptionBoxes{};
    int SettingsView = 0; // our callback in Settings
};

} // namespace clavenor
