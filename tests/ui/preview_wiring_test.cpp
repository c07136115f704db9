// The preview as the program wires it, on the offscreen platform: the main window keeps the
// plain video surface, and the real libmpv player decodes without showing (vo=null). Play,
// Pause and Stop through the buttons and keys, the ticker on pnlCurTime, the logo, a file
// removed after it was added, and the close that releases the player before the user
// settings are saved.

#include "preview/ui/VideoSurface.h"
#include "shell/ui/ClavenorWiring.h"
#include "support/ClipMaker.h"
#include "support/FakeDesktopNotifier.h"
#include "support/FakeDesktopServices.h"
#include "support/TempFolder.h"
#include "support/UiFakes.h"
#include "support/UiHelpers.h"
#include "widgets/Skin.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QSlider>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace fs = std::filesystem;
using namespace clavenor;
using namespace clavenor_test;

namespace {

// Notes whether the player was still active when a message box came up.
class TPlayerWatchingBox : public IMessageBoxPort {
public:
    void ShowMessageBox(const std::string& text, TMessageKind) override {
        Shown.push_back(text);
        if (Wiring)
            ActiveAtBox.push_back(Wiring->PreviewController().PreviewGraphActive());
    }
    TClavenorWiring* Wiring = nullptr;
    std::vector<std::string> Shown;
    std::vector<bool> ActiveAtBox;
};

class PreviewWiringTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Clips = new TempFolder;
        TClip clip;
        clip.Seconds = 4;
        clip.Size = "160x120";
        MakeClip(Clips->Path() + "four seconds.avi", clip);
    }
    static void TearDownTestSuite() {
        delete Clips;
        Clips = nullptr;
    }

    void SetUp() override {
        fs::create_directories(Program() + "Config");
        Clip = Tmp.Path() + "in/four seconds.avi";
        fs::create_directories(Tmp.Path() + "in");
        fs::copy_file(Clips->Path() + "four seconds.avi", Clip);
        Wiring = std::make_unique<TClavenorWiring>(Program(), Tmp.Path() + "home",
                                                   TWiringPorts{Box, Questions, Browser, Desktop,
                                                                Notifier, FileManager, Application,
                                                                Commands});
        Box.Wiring = Wiring.get();
        Form().show();
    }
    void TearDown() override {
        Box.Wiring = nullptr;
        Wiring.reset();
    }

    std::string Program() const { return Tmp.Path() + "Clavenor/"; }
    TFrmMainForm& Form() { return Wiring->MainForm(); }
    TPreviewController& Preview() { return Wiring->PreviewController(); }
    std::string Shown() { return Form().pnlCurTime->text().toStdString(); }

    void AddAndSelectClip() {
        Wiring->Sources().Controller().DropFlow({Clip});
        ASSERT_TRUE(WaitUntil([&] { return Wiring->Sources().List().Count() == 1; }));
        Wiring->Sources().List().SetSelected(0, true);
    }

    static TempFolder* Clips;
    TempFolder Tmp;
    std::string Clip;
    TPlayerWatchingBox Box;
    TScriptedQuestions Questions;
    TScriptedFolderBrowser Browser;
    TFakeDesktopServices Desktop;
    TFakeDesktopNotifier Notifier;
    TFakeFileManager FileManager;
    TRecordingApplication Application;
    TRecordingCommands Commands;
    std::unique_ptr<TClavenorWiring> Wiring;
};

TempFolder* PreviewWiringTest::Clips = nullptr;

} // namespace

TEST_F(PreviewWiringTest, TheOffscreenWindowHasThePlainSurfaceWithTheLogoAndNothingTicks) {
    QWidget* video = Form().DSVideoWindowEx1;
    ASSERT_NE(dynamic_cast<TPlainVideoSurface*>(video), nullptr);
    EXPECT_EQ(video->geometry(), QRect(26, 76, 253, 152));
    EXPECT_EQ(video->palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_EQ(Form().panLogo->parentWidget(), video);
    EXPECT_EQ(Form().panLogo->geometry(), QRect(0, 0, 253, 152));
    EXPECT_TRUE(Form().panLogo->isVisible());
    EXPECT_FALSE(Form().imgLOGO->pixmap().isNull());
    EXPECT_EQ(Shown(), "00:00:00");
    EXPECT_FALSE(Preview().PreviewGraphActive());
    EXPECT_FALSE(Wiring->PreviewParts().TickerRunning());
}

TEST_F(PreviewWiringTest, PlayTicksPauseHoldsPlayResumesAndStopEmptiesThePreview) {
    AddAndSelectClip();
    Form().btnPlay->click();
    EXPECT_EQ(Preview().PreviewFileName(), Clip);
    EXPECT_TRUE(Preview().PreviewPlaying());
    EXPECT_FALSE(Form().panLogo->isVisible());
    EXPECT_TRUE(Wiring->PreviewParts().TickerRunning());
    ASSERT_TRUE(WaitUntil([&] { return Shown() >= "00:00:01"; }, 3000)) << Shown();
    EXPECT_EQ(Form().dstrckbrMainform->maximum(), 4);
    EXPECT_EQ(Form().pbPlayState->maximum(), 4);
    EXPECT_EQ(Form().pbPlayState->value(), Form().dstrckbrMainform->value());

    Form().btnPause->click();
    EXPECT_FALSE(Preview().PreviewPlaying());
    EXPECT_FALSE(Wiring->PreviewParts().TickerRunning());
    EXPECT_FALSE(Form().panLogo->isVisible()); // the paused picture stays

    // Ctrl+P: Play resumes.
    Form().activateWindow();
    Form().cbbProfile->setFocus();
    QCoreApplication::processEvents();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_P, Qt::ControlModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &key);
    EXPECT_TRUE(Preview().PreviewPlaying());
    const std::string paused = Shown();
    ASSERT_TRUE(WaitUntil([&] { return Shown() > paused; }, 3000)) << Shown();

    Form().btnStop->click();
    EXPECT_EQ(Shown(), "00:00:00");
    EXPECT_TRUE(Form().panLogo->isVisible());
    EXPECT_EQ(Preview().PreviewFileName(), "");
    EXPECT_FALSE(Preview().PreviewGraphActive());
    EXPECT_FALSE(Wiring->PreviewParts().TickerRunning());
    EXPECT_TRUE(Box.Shown.empty());
}

TEST_F(PreviewWiringTest, TheEndOfTheFileStopsThePreviewAndRewindsTheDisplay) {
    AddAndSelectClip();
    Wiring->TrimStateForTests().TrimBarReady = true;
    Wiring->TrimStateForTests().TrimStartSeconds = 2; // starts near the end
    Form().btnPlay->click();
    ASSERT_TRUE(WaitUntil([&] { return !Preview().PreviewGraphActive(); }, 6000));
    EXPECT_EQ(Shown(), "00:00:00");
    EXPECT_TRUE(Form().panLogo->isVisible());
    EXPECT_EQ(Preview().PreviewFileName(), "");
    EXPECT_FALSE(Wiring->PreviewParts().TickerRunning());
}

TEST_F(PreviewWiringTest, AFileRemovedAfterItWasAddedIsLoggedAndTheNextPlayTriesAgain) {
    AddAndSelectClip();
    fs::rename(Clip, Clip + ".away");
    Form().btnPlay->click();
    EXPECT_EQ(Preview().PreviewFileName(), "");
    EXPECT_TRUE(Form().panLogo->isVisible());
    EXPECT_EQ(Shown(), "00:00:00");
    const std::string log = ReadWholeFile(Program() + "log.txt");
    EXPECT_NE(log.find("|Playing Video error.\r\n"), std::string::npos) << log;
    EXPECT_TRUE(Box.Shown.empty()); // nothing is said to the user

    fs::rename(Clip + ".away", Clip);
    Form().btnPlay->click();
    EXPECT_EQ(Preview().PreviewFileName(), Clip);
    EXPECT_FALSE(Form().panLogo->isVisible());
    Form().btnStop->click();
}

TEST_F(PreviewWiringTest, ClosingWhilePlayingReleasesThePlayerBeforeTheSettingsAreSaved) {
    AddAndSelectClip();
    Form().btnPlay->click();
    ASSERT_TRUE(Preview().PreviewGraphActive());
    // A settings file that cannot be written: its error box shows when saving is tried.
    fs::create_directories(Program() + "Config/UserSettings.ini");
    Form().btnWindowClose->click();
    ASSERT_EQ(Box.ActiveAtBox.size(), 1u) << "the settings were not saved";
    EXPECT_FALSE(Box.ActiveAtBox[0]); // released before the save
    EXPECT_FALSE(Preview().PreviewGraphActive());
    EXPECT_EQ(Application.Ends, 1);
}

// The trim bar and the preview together: the start handle seeks the playing file, selecting
// its row again keeps the handles, another row stops it.
TEST_F(PreviewWiringTest, TheStartHandleSeeksThePlayingFileAndAnotherRowStopsIt) {
    AddAndSelectClip();
    TSourceFileList& list = Wiring->Sources().List();
    Wiring->Sources().Controller().ListClick(); // lays the bar out for the row
    Form().btnPlay->click();
    ASSERT_EQ(Preview().PreviewFileName(), Clip);
    Form().btnPause->click();
    TMpvPlayer& player = Wiring->PreviewParts().Player();

    // ((111 - 3) * 121) div 260 = 50 % of 4 s.
    DragLeftEdgeTo(*Form().Splitter1, 111);
    EXPECT_EQ(list.Row(0).SourceFileStartTime, "00:00:02");
    ASSERT_TRUE(WaitUntil([&] { return player.CurrentPosition() >= 19'000'000; }, 3000));
    EXPECT_LT(player.CurrentPosition(), 25'000'000); // 100 ns units: about 2 s
    EXPECT_TRUE(Box.Shown.empty());

    // The same row again: the preview goes on, the handle stays.
    Wiring->Sources().Controller().ListClick();
    EXPECT_EQ(Preview().PreviewFileName(), Clip);
    EXPECT_EQ(Form().Panel2->width(), 111);

    // Another row: the preview stops and the bar follows that row.
    const std::string other = Tmp.Path() + "in/second.avi";
    fs::copy_file(Clip, other);
    Wiring->Sources().Controller().DropFlow({other});
    ASSERT_TRUE(WaitUntil([&] { return list.Count() == 2; }));
    list.SetSelection({false, true}, 1);
    Wiring->Sources().Controller().ListClick();
    EXPECT_EQ(Preview().PreviewFileName(), "");
    EXPECT_FALSE(Preview().PreviewGraphActive());
    EXPECT_EQ(Form().Panel2->width(), 1);
}
