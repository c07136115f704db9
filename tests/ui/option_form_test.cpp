// The Options dialog: its controls and their texts, the tab order, Enter and Esc, the
// modeless showing, and the eight lists mirroring the one settings model.

#include "ports/Dialogs.h"
#include "settings/ui/OptionForm.h"

#include "support/TempFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <gtest/gtest.h>

using namespace clavenor;
using namespace clavenor_test;
using O = TAdvancedOption;

namespace {

// Stands in for the name prompt: it records each proposed name, then answers with Answer and
// always accepts, so Add never waits for a user.
class TNamePrompt : public ITextPrompt {
public:
    bool AskText(const std::string&, std::string& text) override {
        Proposed.push_back(text);
        text = Answer;
        return true;
    }
    std::string Answer = "Travel";
    std::vector<std::string> Proposed;
};

// Records message texts instead of showing a box, so no test blocks on a dialog.
class TNoMessages : public IMessageBoxPort {
public:
    void ShowMessageBox(const std::string& text, TMessageKind) override { Shown.push_back(text); }
    std::vector<std::string> Shown;
};

class OptionFormTest : public ::testing::Test {
protected:
    // Profiles reads its files from the Config folder under the temporary path. That folder is
    // created here, and the profile source is set before ApplyProfile, so the first profile
    // applied already knows the custom profiles.
    OptionFormTest() {
        std::filesystem::create_directory(Folder.Path() + "Config");
        Settings.SetCustomProfileSource(&Profiles);
        Settings.ApplyProfile();
    }
    // The dialog is modeless and tests leave it shown, so it is hidden here before the members are
    // destroyed in reverse order, Form first.
    ~OptionFormTest() override { Form.hide(); }
    // sendEvent delivers the press at once, with no event loop. No release is sent, because the
    // dialog reacts on the press.
    void Key(QWidget* target, int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    }

    // Declaration order is construction order: Profiles needs Folder, Settings, Prompt and
    // Messages, and Form needs Settings and Profiles.
    TempFolder Folder;
    ConversionSettings Settings;
    TNamePrompt Prompt;
    TNoMessages Messages;
    TCustomProfiles Profiles{Folder.Path(), Settings, Prompt, Messages};
    TfrmOption Form{Settings, Profiles};
};

TEST_F(OptionFormTest, ShowsItsControlsWithTheirTextsInTabOrder) {
    EXPECT_EQ(Form.windowTitle(), "Options");
    EXPECT_FALSE(Form.isModal());
    EXPECT_EQ(Form.minimumSize(), Form.maximumSize()); // fixed size
    EXPECT_FALSE(Form.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(Form.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(Form.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(Form.lblCustomProfile->text(), "Custom Profile:");
    EXPECT_TRUE(Form.cbbCustomProfile->isEditable());
    EXPECT_EQ(Form.btnAdd->text(), "Add");
    EXPECT_EQ(Form.btnSave->text(), "Save");
    EXPECT_EQ(Form.btnDel->text(), "Delete");
    EXPECT_EQ(Form.grpAdvOptions->title(), "Advanced Options");
    EXPECT_EQ(Form.btnApply->text(), "OK");
    EXPECT_TRUE(Form.btnApply->isDefault());
    EXPECT_EQ(Form.btnCancel->text(), "Cancel");

    const std::pair<QComboBox*, const char*> labelled[] = {
        {Form.cbbVideoSize, "Video Size:"},
        {Form.cbbVideoBitrate, "Video Bitrate(kbps):"},
        {Form.cbbFramerate, "Frame Rate(fps):"},
        {Form.cbbAspectratio, "Aspect Ratio:"},
        {Form.cbbAudioBitrate, "Audio Bitrate(kbps):"},
        {Form.cbbAudioSample, "Audio Sample(khz):"},
        {Form.cbbAudioVolumeGain, "Audio Volume(%):"},
        {Form.cbbAudioChannels, "Audio Channels:"},
    };
    // The dialog is shown only now, because labels get their laid-out width when shown. The width
    // check below would be meaningless on a hidden form.
    Form.show();
    for (const auto& [box, text] : labelled) {
        SCOPED_TRACE(text);
        QLabel* label = nullptr;
        // Each list is paired with its label through the label's buddy. If several labels point at
        // one box, the last one found wins.
        for (QLabel* candidate : Form.findChildren<QLabel*>())
            if (candidate->buddy() == box)
                label = candidate;
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), text);
        EXPECT_GE(label->width(), label->sizeHint().width()); // never cut
        EXPECT_FALSE(box->isEditable());
        EXPECT_EQ(box->parentWidget(), Form.grpAdvOptions);
    }
    // Video down the left column, audio down the right.
    EXPECT_LT(Form.cbbVideoSize->x(), Form.cbbAudioBitrate->x());
    EXPECT_LT(Form.cbbVideoSize->y(), Form.cbbVideoBitrate->y());
    EXPECT_LT(Form.cbbFramerate->y(), Form.cbbAspectratio->y());
    EXPECT_LT(Form.cbbAudioVolumeGain->y(), Form.cbbAudioChannels->y());
    EXPECT_LT(Form.btnApply->x(), Form.btnCancel->x());

    std::vector<QWidget*> order;
    QWidget* w = Form.cbbCustomProfile;
    // The walk takes exactly the 14 stops listed below, starting at the profile box. Widgets that
    // take no focus, or forward it to a proxy, are stepped over, because Tab never stops on them.
    for (int i = 0; i < 14; ++i, w = w->nextInFocusChain()) {
        while (w->focusPolicy() == Qt::NoFocus || w->focusProxy())
            w = w->nextInFocusChain();
        order.push_back(w);
    }
    const std::vector<QWidget*> expected = {Form.cbbCustomProfile,
                                            Form.btnAdd,
                                            Form.btnSave,
                                            Form.btnDel,
                                            Form.cbbVideoSize,
                                            Form.cbbVideoBitrate,
                                            Form.cbbFramerate,
                                            Form.cbbAspectratio,
                                            Form.cbbAudioBitrate,
                                            Form.cbbAudioSample,
                                            Form.cbbAudioVolumeGain,
                                            Form.cbbAudioChannels,
                                            Form.btnApply,
                                            Form.btnCancel};
    EXPECT_EQ(order, expected);
}

// The dialog and the main window's selectors edit one model: a change on either side shows
// on the other.
TEST_F(OptionFormTest, TheListsMirrorTheOneSettingsModel) {
    Form.ShowOptions();
    EXPECT_TRUE(Form.isVisible());
    // These values come from the profile applied in the fixture: frame rate 15, and no video size
    // chosen (-1).
    EXPECT_EQ(Form.cbbFramerate->currentText(), "15");
    EXPECT_EQ(Form.cbbVideoSize->currentIndex(), -1);
    // The change is made in the model, not in the dialog, yet the dialog's list follows it.
    Settings.Select(O::FrameRate, 3);
    EXPECT_EQ(Form.cbbFramerate->currentIndex(), 3);
    // Emitting activated acts as a user's pick, and the pick goes straight into the model.
    Form.cbbAudioSample->activated(0);
    EXPECT_EQ(Settings.Index(O::AudioSample), 0);
}

TEST_F(OptionFormTest, EscRestoresAndEnterKeepsTheCloseBoxDoesNeither) {
    Form.ShowOptions();
    Form.cbbFramerate->activated(4);
    Key(&Form, Qt::Key_Escape);
    EXPECT_FALSE(Form.isVisible());
    // Esc brings back the value from before the dialog opened, index 1, and hides the dialog.
    EXPECT_EQ(Settings.Index(O::FrameRate), 1);

    Form.ShowOptions();
    Form.cbbFramerate->activated(4);
    Form.btnAdd->click();
    // Add proposes the next free default name. The prompt replaces it with "Travel", which the
    // editable box then shows.
    ASSERT_EQ(Prompt.Proposed, std::vector<std::string>{"UserProfileInfo1"});
    EXPECT_EQ(Form.cbbCustomProfile->currentText(), "Travel");
    Key(&Form, Qt::Key_Return);
    EXPECT_FALSE(Form.isVisible());
    EXPECT_EQ(Settings.Index(O::FrameRate), 4);
    // Enter keeps index 4, and the new profile is appended at the end of the main list. The main
    // list's current choice stays put.
    EXPECT_EQ(Settings.ProfileChoices().back(), "Travel"); // the main list is refilled
    EXPECT_EQ(Settings.ProfileChoices()[Settings.Profile()], "Normal Quality");

    Form.ShowOptions();
    Form.cbbFramerate->activated(2);
    // The main list is refilled with no custom profiles, which leaves its 5 fixed entries. Size 5
    // after the close shows that closing did not refill it with Travel.
    Settings.FillProfileChoices({});
    Form.close(); // the close box
    EXPECT_FALSE(Form.isVisible());
    EXPECT_EQ(Settings.Index(O::FrameRate), 2);
    EXPECT_EQ(Settings.ProfileChoices().size(), 5u);
}

TEST_F(OptionFormTest, TypingANameDropsTheSelectionAndSaveUsesIt) {
    Form.ShowOptions();
    Form.btnAdd->click();
    QLineEdit* edit = Form.cbbCustomProfile->lineEdit();
    edit->selectAll();
    // insert counts as typing, because it emits textEdited where setText would not. Typing drops
    // the selection to -1.
    edit->insert("Beach"); // as typed: textEdited
    EXPECT_EQ(Profiles.List().Text(), "Beach");
    EXPECT_EQ(Profiles.List().Selection(), -1);
    // With no selection, Save stores the typed name as a new second profile and selects it at
    // index 1.
    Form.btnSave->click();
    EXPECT_EQ(Profiles.List().Names(), (TTextList{"Travel", "Beach"}));
    EXPECT_EQ(Form.cbbCustomProfile->count(), 2);
    EXPECT_EQ(Form.cbbCustomProfile->currentIndex(), 1);
}

} // namespace
