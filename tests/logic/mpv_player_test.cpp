// The libmpv back end for real, without a display or sound (vo=null, ao=null), on clips
// generated with ffmpeg: the duration, run, pause, position and seek, the ticker, the end of
// the file, and the failures (a corrupt file, a removed file, a stream mpv cannot decode, a
// file that never loads).

#include "preview/MpvPlayer.h"
#include "support/ClipMaker.h"
#include "support/PreviewFakes.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"
#include "support/TestLocale.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <clocale>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <thread>

using namespace clavenor;
using namespace clavenor_test;

namespace {

// Positions are in 100 ns units, ten million per second. Duration() is in milliseconds, hence the
// factor 10000 in the end-of-file test.
constexpr std::int64_t kUnitsPerSecond = 10000000;

// Converts a position to seconds, e.g. 22500000 gives 2.25.
double Seconds(std::int64_t units) {
    return static_cast<double>(units) / kUnitsPerSecond;
}

// Polls cond every 10 ms, running the UI thread's queue, for at most limitMs.
bool Within(int limitMs, TQueuedUiPost& ui, const std::function<bool()>& cond) {
    // Queued UI work runs before each check, so results the player posts are visible to cond. The
    // deadline is checked only after a failed check, so the last poll can land up to about 10 ms
    // past limitMs.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    for (;;) {
        ui.RunPending();
        if (cond())
            return true;
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// A clip whose second stream is stored under a codec tag nobody knows.
void MakeClipWithUnknownStream(const std::string& path, bool unknownVideo) {
    std::vector<std::string> arguments = {"ffmpeg",
                                          "-nostdin",
                                          "-v",
                                          "error",
                                          "-y",
                                          "-f",
                                          "lavfi",
                                          "-i",
                                          "testsrc=size=160x120:rate=10:duration=2",
                                          "-f",
                                          "lavfi",
                                          "-i",
                                          "sine=frequency=440:sample_rate=22050:duration=2",
                                          "-c:v",
                                          "mpeg4",
                                          "-c:a",
                                          "pcm_s16le"};
    // Only one stream is retagged, XXXX for video or 0x7777 for audio, so the other stream stays
    // decodable.
    if (unknownVideo)
        arguments.insert(arguments.end(), {"-tag:v", "XXXX"});
    else
        arguments.insert(arguments.end(), {"-tag:a", "0x7777"});
    // -strict unofficial lets ffmpeg write the nonstandard tag. The output path goes last.
    arguments.insert(arguments.end(), {"-strict", "unofficial", path});
    std::string said;
    // An ASSERT inside a void helper returns only from the helper, so the calling test carries on
    // after a failed ffmpeg run.
    ASSERT_EQ(RunProgram(arguments, &said), 0) << said;
}

class MpvPlayerTest : public ::testing::Test {
protected:
    // Clips are generated once per suite and shared by every test, which only read them. Tests
    // that damage or remove a file work on copies in their own Folder.
    static void SetUpTestSuite() {
        Clips = new TempFolder;
        TClip clip;
        clip.Seconds = 3;
        clip.Size = "160x120";
        clip.FrameRate = 10;
        MakeClip(Clips->Path() + "three seconds.avi", clip);
        // The .avi is made before SampleRate is set, and only the .mp4 gets 22050 Hz sound. Both
        // are three seconds of 160x120 at 10 fps.
        clip.SampleRate = 22050;
        MakeClip(Clips->Path() + "with sound.mp4", clip);
    }
    static void TearDownTestSuite() {
        delete Clips;
        Clips = nullptr;
    }
    static std::string Clip() { return Clips->Path() + "three seconds.avi"; }
    static std::string ClipWithSound() { return Clips->Path() + "with sound.mp4"; }

    // Runs pending posts first, so the position includes everything the player has posted so far.
    std::int64_t PositionNow() {
        Ui.RunPending();
        return Player.CurrentPosition();
    }

    static TempFolder* Clips;
    TempFolder Folder;
    TQueuedUiPost Ui;
    TManualTickTimer Timer;
    // "null" video and audio outputs need no display or sound. The third value bounds the wait for
    // a file to load: 5000 ms here, 500 in the test of a file that never loads.
    TMpvPlayer Player{Ui, Timer, TMpvPlayerOptions{"null", "null", 5000}};
};

TempFolder* MpvPlayerTest::Clips = nullptr;

} // namespace

TEST_F(MpvPlayerTest, ActivationMakesTheEngineAndEveryCallIsAllowedInAnyState) {
    // Before Activate, Deactivate, Clear and Duration are harmless, while RenderFile and
    // CurrentPosition throw.
    EXPECT_FALSE(Player.Active());
    Player.Deactivate();
    Player.Clear();
    EXPECT_EQ(Player.Duration(), 0);
    EXPECT_THROW(Player.RenderFile(Clip()), TPlayerError);
    EXPECT_THROW(Player.CurrentPosition(), TPlayerError);
    Player.Activate();
    EXPECT_TRUE(Player.Active());
    // A second Activate on an active player keeps it active.
    Player.Activate();
    EXPECT_TRUE(Player.Active());
    EXPECT_EQ(Player.CurrentPosition(), 0);
    // Once active, Run and SetPosition still throw while no file is loaded.
    EXPECT_THROW(Player.Run(), TPlayerError); // nothing loaded
    EXPECT_THROW(Player.SetPosition(0), TPlayerError);
    Player.Clear();
    Player.Deactivate();
    EXPECT_FALSE(Player.Active());
    // After a Deactivate, Activate builds a fresh engine that can render again.
    Player.Activate(); // a new engine after a release
    EXPECT_EQ(Player.RenderFile(Clip()), TRenderOutcome::Complete);
}

TEST_F(MpvPlayerTest, TheDurationOfAGeneratedClip) {
    Player.Activate();
    EXPECT_EQ(Player.RenderFile(Clip()), TRenderOutcome::Complete);
    EXPECT_NEAR(Player.Duration(), 3000, 100);
    EXPECT_EQ(Player.CurrentPosition(), 0);
    EXPECT_EQ(Player.RenderFile(ClipWithSound()), TRenderOutcome::Complete);
    EXPECT_NEAR(Player.Duration(), 3000, 100);
    Player.Clear();
    EXPECT_EQ(Player.Duration(), 0); // nothing loaded
}

TEST_F(MpvPlayerTest, RunPausePositionAndSeek) {
    Player.Activate();
    ASSERT_EQ(Player.RenderFile(ClipWithSound()), TRenderOutcome::Complete);
    // A file loads paused at its start.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // After the 300 ms wait, a file that loaded paused still reports position 0.
    EXPECT_EQ(PositionNow(), 0);

    Player.Run();
    EXPECT_TRUE(Timer.Running());
    // The ticker timer runs at 1000 ms while playing and stops on both Pause and Stop.
    EXPECT_EQ(Timer.Interval, 1000);
    ASSERT_TRUE(Within(3000, Ui, [&] { return Player.CurrentPosition() >= kUnitsPerSecond / 2; }));

    Player.Pause();
    EXPECT_FALSE(Timer.Running());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The 100 ms wait lets any position update still in flight from before the pause arrive before
    // the reference is taken.
    const std::int64_t held = PositionNow();
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_EQ(PositionNow(), held); // paused: the position holds
    EXPECT_LT(Seconds(held), 2.0);

    // A seek while paused lands on the exact time and stays there.
    Player.SetPosition(2 * kUnitsPerSecond + kUnitsPerSecond / 4);
    ASSERT_TRUE(Within(3000, Ui, [&] {
        // "Exact" here means within 51 ms: a reading of 2.20 s passes, while 2.19 s fails.
        return std::abs(Seconds(Player.CurrentPosition()) - 2.25) < 0.051;
    })) << Seconds(Player.CurrentPosition());

    // Running again goes on from there; a seek while running works too.
    Player.SetPosition(kUnitsPerSecond);
    ASSERT_TRUE(Within(3000, Ui,
                       [&] { return std::abs(Seconds(Player.CurrentPosition()) - 1.0) < 0.051; }));
    Player.Run();
    ASSERT_TRUE(Within(3000, Ui, [&] { return Seconds(Player.CurrentPosition()) > 1.2; }));
    // The 2.2 s bound shows that play resumed from the 1 s seek, not from the earlier 2.25 s.
    EXPECT_LT(Seconds(PositionNow()), 2.2);
    Player.SetPosition(kUnitsPerSecond / 2);
    ASSERT_TRUE(Within(3000, Ui, [&] { return Seconds(Player.CurrentPosition()) < 1.0; }));
    Player.Stop();
    EXPECT_FALSE(Timer.Running());
}

TEST_F(MpvPlayerTest, TheTickerGivesPositionAndDurationInMillisecondsWhileRunning) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ticks;
    // The ticker gets the current position and the duration, both in milliseconds.
    Player.SetTicker([&](std::uint32_t c, std::uint32_t t) { ticks.emplace_back(c, t); });
    Player.Activate();
    ASSERT_EQ(Player.RenderFile(Clip()), TRenderOutcome::Complete);
    Player.SetPosition(kUnitsPerSecond * 3 / 2);
    Player.Run();
    ASSERT_TRUE(
        Within(3000, Ui, [&] { return Player.CurrentPosition() > kUnitsPerSecond * 3 / 2; }));
    // The manual timer fires only on Fire(), so exactly one tick is recorded.
    Timer.Fire();
    ASSERT_EQ(ticks.size(), 1u);
    // Play started at 1.5 s and has advanced, so the first value lies in [1500, 3000).
    EXPECT_GE(ticks[0].first, 1500u);
    EXPECT_LT(ticks[0].first, 3000u);
    EXPECT_EQ(ticks[0].second, static_cast<std::uint32_t>(Player.Duration()));
    Player.Pause();
    // The timer is stopped by Pause, but a forced Fire must still add no tick.
    Timer.Fire(); // a paused player does not tick
    EXPECT_EQ(ticks.size(), 1u);
}

TEST_F(MpvPlayerTest, AtTheEndOfTheFileThePositionIsTheDurationAndTheLastPictureStays) {
    Player.Activate();
    ASSERT_EQ(Player.RenderFile(Clip()), TRenderOutcome::Complete);
    Player.SetPosition(kUnitsPerSecond * 5 / 2);
    Player.Run();
    // Converts milliseconds to 100 ns units, e.g. 3000 ms gives 30000000.
    const std::int64_t end = Player.Duration() * 10000;
    ASSERT_TRUE(Within(4000, Ui, [&] { return Player.CurrentPosition() >= end; }));
    // At the end the position equals the duration exactly, never beyond it.
    EXPECT_EQ(PositionNow(), end);
    // Still loaded: a seek back works.
    Player.SetPosition(0);
    ASSERT_TRUE(Within(3000, Ui, [&] { return Player.CurrentPosition() < end; }));
}

TEST_F(MpvPlayerTest, ACorruptFileCannotBeRendered) {
    // The first kilobytes of an MP4 whose index is at its end.
    std::ifstream whole(ClipWithSound(), std::ios::binary);
    // Keeps only the first 4000 bytes, dropping the rest of the file, including its index.
    std::string head(4000, '\0');
    whole.read(head.data(), static_cast<std::streamsize>(head.size()));
    WriteWholeFile(Folder.Path() + "corrupt.mp4", head);
    WriteWholeFile(Folder.Path() + "noise.avi", std::string(50000, 'x'));
    Player.Activate();
    // Each failure must throw an error naming the file and leave nothing loaded, so Duration is 0
    // and Run throws.
    for (const std::string name : {"corrupt.mp4", "noise.avi", "missing.mp4"}) {
        try {
            Player.RenderFile(Folder.Path() + name);
            ADD_FAILURE() << name << " rendered";
        } catch (const TPlayerError& error) {
            EXPECT_NE(std::strstr(error.what(), name.c_str()), nullptr) << error.what();
        }
        EXPECT_EQ(Player.Duration(), 0);
        EXPECT_THROW(Player.Run(), TPlayerError);
    }
    // The engine is still good for the next file.
    EXPECT_EQ(Player.RenderFile(Clip()), TRenderOutcome::Complete);
}

TEST_F(MpvPlayerTest, AFileRemovedAfterItWasAddedCannotBeRendered) {
    const std::string copy = Folder.Path() + "gone.avi";
    std::filesystem::copy_file(Clip(), copy);
    Player.Activate();
    EXPECT_EQ(Player.RenderFile(copy), TRenderOutcome::Complete);
    // The file is removed after one good render, and the engine is then recreated before the next
    // attempt, which must throw.
    std::filesystem::remove(copy);
    Player.Deactivate();
    Player.Activate();
    EXPECT_THROW(Player.RenderFile(copy), TPlayerError);
}

TEST_F(MpvPlayerTest, AStreamMpvCannotDecodeMakesTheRenderingPartial) {
    MakeClipWithUnknownStream(Folder.Path() + "odd sound.avi", false);
    MakeClipWithUnknownStream(Folder.Path() + "odd picture.avi", true);
    Player.Activate();
    // One undecodable stream beside a decodable one yields Partial rather than an error.
    EXPECT_EQ(Player.RenderFile(Folder.Path() + "odd sound.avi"), TRenderOutcome::Partial);
    Player.Clear();
    EXPECT_EQ(Player.RenderFile(Folder.Path() + "odd picture.avi"), TRenderOutcome::Partial);
    Player.Clear();
    EXPECT_EQ(Player.RenderFile(ClipWithSound()), TRenderOutcome::Complete);
}

TEST_F(MpvPlayerTest, AFileThatNeverLoadsEndsTheWaitInTime) {
    const std::string pipe = Folder.Path() + "never.mp4";
    // A FIFO with no writer never delivers data, so the load cannot finish and only the 500 ms
    // bound ends the wait.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    TMpvPlayer player{Ui, Timer, TMpvPlayerOptions{"null", "null", 500}};
    player.Activate();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(player.RenderFile(pipe), TPlayerError);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_LT(waited, std::chrono::milliseconds(2000));
    player.Clear();
    player.Deactivate(); // and the release does not hang either
}

TEST_F(MpvPlayerTest, TheEngineStartsUnderALocaleWithADecimalComma) {
    if (!UseGermanLocaleFrom(Folder.Path()))
        GTEST_SKIP() << "no de_DE locale can be built here";
    // The process numeric locale is switched to one with a decimal comma before the engine starts.
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr);
    Player.Activate();
    // Activate must leave LC_NUMERIC set back to C.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_EQ(Player.RenderFile(Clip()), TRenderOutcome::Complete);
    Player.SetPosition(kUnitsPerSecond * 3 / 2); // "1.5", never "1,5"
    EXPECT_TRUE(Within(3000, Ui,
                       [&] { return std::abs(Seconds(Player.CurrentPosition()) - 1.5) < 0.051; }));
    // Restores C for the tests that run after this one in the same process.
    std::setlocale(LC_ALL, "C");
}

TEST_F(MpvPlayerTest, CallbacksOnlyPostAndWhatTheyPostedIsHarmlessAfterTheRelease) {
    Player.Activate();
    ASSERT_EQ(Player.RenderFile(Clip()), TRenderOutcome::Complete);
    Player.Run();
    // 200 ms of playback lets mpv queue wake-ups that are still pending when Deactivate runs.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    Player.Deactivate();
    // mpv's wake-ups of the released engine are still queued; running them does nothing.
    Ui.RunPending();
    EXPECT_FALSE(Player.Active());
    EXPECT_FALSE(Timer.Running());
}

namespace {

// A window that has the player draw each new picture into memory, as the software surface
// does, at 253 x 152 with rows padded to 64 bytes.
class TMemoryWindow : public IVideoWindow {
public:
    // A row of 253 four-byte pixels takes 1012 bytes. Padded to the next multiple of 64 that
    // becomes the Stride of 1024.
    static constexpr int Width = 253, Height = 152;
    static constexpr std::size_t Stride = 1024;
    bool DrawsPictures() const override { return true; }
    // The old source's renderer is released before switching, so at most one is attached. A null
    // source only releases.
    void AttachSource(IVideoSource* source) override {
        if (Source)
            Source->ReleaseRenderer();
        Source = source;
        if (Source)
            Source->CreateSoftwareRenderer();
    }
    // Each notification draws into Pixels, reports the swap to the source, and counts the picture
    // so tests can wait for several.
    void PictureReady() override {
        Source->RenderSoftware(Pixels.data(), Width, Height, Stride);
        Source->ReportSwap();
        ++Pictures;
    }
    void VideoRunning(bool) override {}
    // The pixel at x, y as 0xRRGGBB.
    std::uint32_t Pixel(int x, int y) const {
        std::uint32_t word;
        // Row y starts at y * Stride and each pixel is 4 bytes wide. The word is masked to its low
        // 24 bits, read as 0xRRGGBB.
        std::memcpy(&word, Pixels.data() + y * Stride + x * 4, 4);
        return word & 0xFFFFFF;
    }

    IVideoSource* Source = nullptr;
    alignas(64) std::array<unsigned char, Stride * Height> Pixels{};
    int Pictures = 0;
};

int Red(std::uint32_t pixel) {
    return static_cast<int>(pixel >> 16);
}
int Blue(std::uint32_t pixel) {
    return static_cast<int>(pixel & 0xFF);
}

} // namespace

// Red above and blue below, 4:3 in 253 x 152: the picture in the middle the right way up,
// black bars left and right.
TEST_F(MpvPlayerTest, TheSoftwareRendererDrawsThePictureLetterboxedIntoMemory) {
    const std::string halves = Folder.Path() + "halves.avi";
    // A 4:3 clip of 320x240 fitted to the height of 152 is about 203 wide. That leaves bars of
    // about 25 pixels each side, so x = 3 and x = 249 are in the bars and x = 126 is centred.
    MakeRedOverBlueClip(halves, 320, 240, 2);
    auto window = std::make_unique<TMemoryWindow>();
    Player.SetVideoWindow(window.get());
    Player.Activate();
    ASSERT_NE(window->Source, nullptr);
    ASSERT_EQ(Player.RenderFile(halves), TRenderOutcome::Complete);
    Player.Run();
    ASSERT_TRUE(Within(4000, Ui, [&] { return window->Pictures > 3; }));
    // Sampled on the centre column, well above and below the picture's middle row, 76.
    const std::uint32_t top = window->Pixel(126, 20), bottom = window->Pixel(126, 130);
    EXPECT_GT(Red(top), 150) << std::hex << top;
    EXPECT_LT(Blue(top), 100) << std::hex << top;
    EXPECT_GT(Blue(bottom), 150) << std::hex << bottom;
    EXPECT_LT(Red(bottom), 100) << std::hex << bottom;
    for (int y = 0; y < TMemoryWindow::Height; y += 10) {
        EXPECT_EQ(window->Pixel(3, y), 0u) << "left bar at " << y;
        EXPECT_EQ(window->Pixel(249, y), 0u) << "right bar at " << y;
    }
    Player.Deactivate();
    // Deactivate detaches the source from the window, leaving Source null.
    EXPECT_EQ(window->Source, nullptr);
    Player.SetVideoWindow(nullptr);
}
