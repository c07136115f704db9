// The Options dialog as the program wires it: custom profiles stored by an earlier run show
// in the main window's profile list, the Options button shows the dialog without blocking
// the main window, and a profile picked in the main list sets the dialog's options.

#include "shell/ui/ClavenorWiring.h"
#include "support/TempFolder.h"
#include "support/WiringFakes.h"
#include "widgets/Skin.h"

#include <QComboBox>
#include <QPushButton>
#include <filesystem>
#include <gtest/gtest.h>

using namespace clavenor;
using namespace clavenor_test;

TEST(OptionsWiring, StoredProfilesReachTheMainListAndTheOptionsButtonShowsTheDialog) {
    TempFolder tmp;
    const std::string program = tmp.Path() + "Clavenor/";
    std::filesystem::create_directories(program + "Config");
    WriteWholeFile(program + "Config/UserProfileInfo.ini",
                   "\r\n[Travel]\r\nTravel=-1|3|2|5|1|0\r\n\r\n[Home]\r\nHome=0|1|2|5|1|2\r\n");

    TFakeWiringPorts fakes;
    TClavenorWiring wiring(program, tmp.Path() + "home", fakes.Ports());
    TFrmMainForm& form = wiring.MainForm();
    form.show();
    EXPECT_EQ(form.cbbProfile->count(), 7);
    EXPECT_EQ(form.cbbProfile->itemText(5), "Travel");
    EXPECT_EQ(form.cbbProfile->currentText(), "Normal Quality");

    form.btnOptions->click();
    TfrmOption& options = wiring.OptionsDialog();
    EXPECT_TRUE(options.isVisible());
    EXPECT_FALSE(options.isModal());
    EXPECT_TRUE(form.isEnabled());
    EXPECT_EQ(options.cbbCustomProfile->count(), 2);
    EXPECT_TRUE(fakes.Commands.Calls.empty()); // the dialog is the wiring's own

    // Picking "Travel" in the main list applies it; the dialog shows the stored options.
    form.cbbProfile->setCurrentIndex(5);
    form.cbbProfile->activated(5);
    EXPECT_EQ(options.cbbFramerate->currentText(), "24");
    EXPECT_EQ(options.cbbAudioSample->currentText(), "22050");
    EXPECT_EQ(options.cbbCustomProfile->currentText(), "Travel");
    options.hide();
    form.close();
}
