// The preview's video surfaces under a real X server (Xvfb, Mesa): the main window as the
// program wires it, with the OpenGL surface and with the software one, plays a generated
// test pattern after a seek to the trim start, and the picture is there, letterboxed on
// black and the right way up.

#include "preview/ui/DSVideoWindowEx1.h"
#include "preview/ui/SoftwareVideoSurface.h"
#include "shell/ui/ClavenorWiring.h"
#include "support/ClipMaker.h"
#include "support/FakeDesktopNotifier.h"
#include "support/FakeDesktopServices.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"
#include "support/UiFakes.h"
#include "support/UiHelpers.h"
#include "widgets/Skin.h"

#include <QImage>
#include <QLabel>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace fs = std::filesystem;
using namespace clavenor;
using namespace clavenor_test;

namespace {

// A 4:3 test pattern of the given seconds, without sound.
void MakePattern(const std::string& path, int seconds) {
    // The ffmpeg output is collected here and printed only when the command fails.
    std::string said;
    // The clip is a 640 × 480 lavfi testsrc2 pattern at 25 frames a second, encoded as MPEG-4
    // video only.
    ASSERT_EQ(RunProgram({"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                          "testsrc2=size=640x480:rate=25:duration=" + std::to_string(seconds),
                          "-c:v", "mpeg4", "-q:v", "3", path},
                         &said),
              0)
        << said;
}

// Each channel under 16 counts as black, so near-black scaling and compression noise still passes.
bool Black(QRgb pixel) {
    return qRed(pixel) < 16 && qGreen(pixel) < 16 && qBlue(pixel) < 16;
}

// Name becomes the test's suffix through the instantiation below; Make builds the video surface
// under the given parent.
struct TSurfaceCase {
    const char* Name;
    QWidget* (*Make)(QWidget* parent);
};

class PreviewSurfaceTest : public ::testing::TestWithParam<TSurfaceCase> {
protected:
    // Each test starts with the main window wired over a program folder with a Config folder, the
    // 20-second pattern dropped in and its row selected.
    void SetUp() override {
        fs::create_directories(Tmp.Path() + "Clavenor/Config");
        Clip = Tmp.Path() + "pattern.avi";
        MakePattern(Clip, 20);
        Wiring = std::make_unique<TClavenorWiring>(Tmp.Path() + "Clavenor/", Tmp.Path() + "home",
                                                   TWiringPorts{Messages, Questions, Browser,
                                                                Desktop, Notifier, FileManager,
                                                                Application, Commands},
                                                   GetParam().Make);
        Wiring->MainForm().show();
        ASSERT_TRUE(WaitUntil([&] { return Wiring->MainForm().isVisible(); }));
        // DropFlow takes the same path a file dropped on the window takes.
        Wiring->Sources().Controller().DropFlow({Clip});
        ASSERT_TRUE(WaitUntil([&] { return Wiring->Sources().List().Count() == 1; }));
        Wiring->Sources().List().SetSelected(0, true);
    }
    void TearDown() override { Wiring.reset(); }

    // Only surfaces implementing IShownPictures can be inspected; anything else throws, which
    // fails the test.
    IShownPictures& Surface() {
        auto* surface = dynamic_cast<IShownPictures*>(Wiring->MainForm().DSVideoWindowEx1);
        if (!surface)
            throw std::logic_error("the surface draws no pictures");
        return *surface;
    }

    TempFolder Tmp;
    std::string Clip;
    TRecordingMessageBox Messages;
    TScriptedQuestions Questions;
    TScriptedFolderBrowser Browser;
    TFakeDesktopServices Desktop;
    TFakeDesktopNotifier Notifier;
    TFakeFileManager FileManager;
    TRecordingApplication Application;
    TRecordingCommands Commands;
    std::unique_ptr<TClavenorWiring> Wiring;
};

} // namespace

TEST_P(PreviewSurfaceTest, ThePatternPlaysLetterboxedOnBlackAfterTheSeekToTheTrimStart) {
    TFrmMainForm& form = Wiring->MainForm();
    IShownPictures& surface = Surface();
    // With the trim bar marked ready and a start of 10 seconds, play must seek to 10 s before
    // running.
    Wiring->TrimStateForTests().TrimBarReady = true;
    Wiring->TrimStateForTests().TrimStartSeconds = 10;

    form.btnPlay->click();
    ASSERT_TRUE(Wiring->PreviewController().PreviewPlaying());
    EXPECT_FALSE(form.panLogo->isVisible());
    // From the start time on: a tick a second (which may skip a second of the display).
    ASSERT_TRUE(WaitUntil([&] { return form.pnlCurTime->text() >= "00:00:11"; }, 4000))
        << form.pnlCurTime->text().toStdString();
    // The fixed-width "HH:MM:SS" texts compare correctly as strings; a reading between 11 and 13
    // shows playback began at the seek point and not at zero.
    EXPECT_LE(form.pnlCurTime->text(), "00:00:13");
    EXPECT_GT(surface.PicturesShown(), 10);

    const QImage picture = surface.ShownPicture();
    // The surface keeps its 253 × 152 size whichever implementation draws it.
    ASSERT_EQ(picture.size(), QSize(253, 152));
    // 640 x 480 in 253 x 152: a picture about 203 pixels wide, black bars of about 25 left
    // and right.
    for (int y = 0; y < 152; y += 10) {
        // Columns 3 and 249 fall inside the left and right bars, which are about 25 pixels wide.
        EXPECT_TRUE(Black(picture.pixel(3, y))) << "left bar at " << y;
        EXPECT_TRUE(Black(picture.pixel(249, y))) << "right bar at " << y;
    }
    std::set<QRgb> colours;
    int black = 0;
    for (int y = 0; y < 152; y += 4)
        for (int x = 30; x < 223; x += 4) {
            // Masking each channel to its upper four bits merges near-equal shades, so more than
            // 20 distinct values means a real, many-coloured picture.
            colours.insert(picture.pixel(x, y) & 0xF0F0F0);
            black += Black(picture.pixel(x, y));
        }
    EXPECT_GT(colours.size(), 20u) << "the picture is missing";
    // The limit 38 × 48 / 3 = 608 keeps black to about a third of the samples taken inside the
    // picture area.
    EXPECT_LT(black, 38 * 48 / 3) << "the picture is mostly black";

    form.btnStop->click();
    EXPECT_TRUE(form.panLogo->isVisible());
    EXPECT_TRUE(Messages.Shown.empty());
}

TEST_P(PreviewSurfaceTest, PauseKeepsThePictureAndStopLeavesTheSurfaceBlack) {
    TFrmMainForm& form = Wiring->MainForm();
    IShownPictures& surface = Surface();
    form.btnPlay->click();
    ASSERT_TRUE(WaitUntil([&] { return surface.PicturesShown() > 5; }, 4000));
    form.btnPause->click();
    // A predicate that is never true makes WaitUntil a pause that keeps processing events; frames
    // already under way get 300 ms to land before the count is taken.
    WaitUntil([] { return false; }, 300);
    const int shown = surface.PicturesShown();
    WaitUntil([] { return false; }, 500);
    // One more picture is allowed for a frame already in flight when pause was pressed.
    EXPECT_LE(surface.PicturesShown(), shown + 1); // nothing new while paused
    const QImage paused = surface.ShownPicture();
    // The centre and an upper-left point must not both be black, so the last pattern frame stays
    // on the surface.
    EXPECT_FALSE(Black(paused.pixel(126, 76)) && Black(paused.pixel(100, 40)));

    form.btnStop->click();
    WaitUntil([] { return false; }, 100);
    // After stop, a 15-pixel grid over the whole surface must be black.
    const QImage stopped = surface.ShownPicture();
    for (int y = 0; y < 152; y += 15)
        for (int x = 0; x < 253; x += 15)
            ASSERT_TRUE(Black(stopped.pixel(x, y))) << x << "," << y;
}

// A picture red above and blue below shows red above and blue below.
TEST_P(PreviewSurfaceTest, ThePictureStandsTheRightWayUp) {
    const std::string halves = Tmp.Path() + "halves.avi";
    // The second clip is a 4-second red-over-blue picture; only its row is selected, so play shows
    // it.
    MakeRedOverBlueClip(halves, 640, 480, 4);
    TSourceFileList& list = Wiring->Sources().List();
    Wiring->Sources().Controller().DropFlow({halves});
    ASSERT_TRUE(WaitUntil([&] { return list.Count() == 2; }));
    list.SetSelection({false, true}, 1);
    TFrmMainForm& form = Wiring->MainForm();
    IShownPictures& surface = Surface();

    form.btnPlay->click();
    ASSERT_TRUE(WaitUntil([&] { return surface.PicturesShown() > 5; }, 4000));
    const QImage picture = surface.ShownPicture();
    // Row 20 lies in the upper half and row 130 in the lower half of the 152 rows; a picture drawn
    // upside down would swap their colours.
    const QRgb top = picture.pixel(126, 20);
    const QRgb bottom = picture.pixel(126, 130);
    EXPECT_GT(qRed(top), 150) << std::hex << top;
    EXPECT_LT(qBlue(top), 100) << std::hex << top;
    EXPECT_GT(qBlue(bottom), 150) << std::hex << bottom;
    EXPECT_LT(qRed(bottom), 100) << std::hex << bottom;
    form.btnStop->click();
}

INSTANTIATE_TEST_SUITE_P(Surfaces, PreviewSurfaceTest,
                         ::testing::Values(TSurfaceCase{"OpenGl", &MakeOpenGlVideoSurface},
                                           TSurfaceCase{"Software", &MakeSoftwareVideoSurface}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Mesa's llvmpipe draws OpenGL on the processor: the program takes the software surface.
TEST(PreviewSurfaceFactoryUnderXvfb, ARasterizerOnTheProcessorGetsTheSoftwareSurface) {
    QWidget parent;
    // The default factory is expected to choose the software surface here and parent it to the
    // given widget.
    QWidget* surface = DefaultVideoSurfaceFactory()(&parent);
    EXPECT_NE(dynamic_cast<TSoftwareVideoSurface*>(surface), nullptr);
    EXPECT_EQ(surface->parentWidget(), &parent);
}
