#pragma once
// Fakes for the preview: a player back end that records its calls and plays by the test's
// clock, the UI thread's queue, a timer fired by hand, the selection and the main window's
// preview controls.

#include "preview/PlayerBackEnd.h"
#include "preview/PreviewPorts.h"

#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace clavenor_test {

// A player whose position the test sets. Every call is noted in Calls ("Activate",
// "RenderFile <path>", "SetPosition <units>", ...); the failures are the test's choice.
class TFakePlayer : public clavenor::IPlayerBackEnd {
public:
    std::vector<std::string> Calls;
    std::set<std::string> FailingFiles; // RenderFile throws for these
    std::set<std::string> PartialFiles; // RenderFile reports Partial for these
    std::set<std::string> FailingCalls; // "Run", "Pause", "Stop", "SetPosition", "Clear", ...
    std::int64_t DurationMs = 200000;   // of every file
    std::int64_t PositionUnits = 0;     // 100-ns units
    bool IsActive = false;
    bool Loaded = false;
    bool Running = false;
    TTicker Ticker;

    void Activate() override {
        Note("Activate");
        IsActive = true;
    }
    void Deactivate() override {
        Note("Deactivate");
        IsActive = false;
        Loaded = false;
        Running = false;
    }
    bool Active() const override { return IsActive; }
    void Clear() override {
        Note("Clear");
        Loaded = false;
        Running = false;
    }
    clavenor::TRenderOutcome RenderFile(const std::string& path) override {
        Note("RenderFile " + path);
        if (!IsActive || FailingFiles.count(path))
            throw clavenor::TPlayerError("cannot play " + path);
        Loaded = true;
        PositionUnits = 0;
        return PartialFiles.count(path) ? clavenor::TRenderOutcome::Partial
                                        : clavenor::TRenderOutcome::Complete;
    }
    std::int64_t Duration() const override { return Loaded ? DurationMs : 0; }
    void Run() override {
        Note("Run");
        Running = true;
    }
    void Pause() override {
        Note("Pause");
        Running = false;
    }
    void Stop() override {
        Note("Stop");
        Running = false;
    }
    std::int64_t CurrentPosition() const override { return PositionUnits; }
    void SetPosition(std::int64_t position) override {
        Note("SetPosition " + std::to_string(position));
        if (!Loaded)
            throw clavenor::TPlayerError("no file is loaded");
        PositionUnits = position;
    }
    void SetTicker(TTicker ticker) override { Ticker = std::move(ticker); }
    void SetVideoWindow(clavenor::IVideoWindow*) override {}

    // One tick of the ticker at the position seconds (as a running player gives it).
    void TickAt(double seconds) {
        PositionUnits = static_cast<std::int64_t>(seconds * 10000000);
        Ticker(static_cast<std::uint32_t>(PositionUnits / 10000),
               static_cast<std::uint32_t>(DurationMs));
    }

private:
    void Note(const std::string& call) {
        Calls.push_back(call);
        const std::string name = call.substr(0, call.find(' '));
        if (FailingCalls.count(name))
            throw clavenor::TPlayerError(name + " failed");
    }
};

// The UI thread's queue: work posted from any thread runs when the test says.
class TQueuedUiPost : public clavenor::IUiPost {
public:
    void Post(std::function<void()> work) override {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(work));
    }
    // Runs what is queued now; returns how many ran.
    int RunPending() {
        std::deque<std::function<void()>> now;
        {
            std::lock_guard lock(mutex_);
            now.swap(queue_);
        }
        for (auto& work : now)
            work();
        return static_cast<int>(now.size());
    }

private:
    std::mutex mutex_;
    std::deque<std::function<void()>> queue_;
};

// A timer the test fires.
class TManualTickTimer : public clavenor::ITickTimer {
public:
    void Start(int milliseconds, std::function<void()> tick) override {
        Interval = milliseconds;
        Tick = std::move(tick);
        IsRunning = true;
        ++Starts;
    }
    void Stop() override { IsRunning = false; }
    bool Running() const override { return IsRunning; }
    void Fire() {
        if (IsRunning && Tick)
            Tick();
    }
    int Interval = 0;
    int Starts = 0;
    bool IsRunning = false;
    std::function<void()> Tick;
};

class TFixedSelection : public clavenor::ISelectedSourcePaths {
public:
    std::vector<std::string> Paths;
    std::vector<std::string> SelectedSourceFileNames() const override { return Paths; }
};

// What the main window's preview controls show.
class TRecordingPreviewView : public clavenor::IPreviewView {
public:
    bool LogoShown = true;
    std::string Position = "00:00:00";
    std::int64_t TrackMax = 0, TrackPosition = 0;
    std::int64_t ProgressMax = 0, ProgressPosition = 0;
    std::vector<std::string> Positions; // every text shown, in order

    void ShowLogo(bool shown) override { LogoShown = shown; }
    void ShowPosition(const std::string& text) override {
        Position = text;
        Positions.push_back(text);
    }
    void SetTrackBar(std::int64_t, std::int64_t maximum, std::int64_t position) override {
        TrackMax = maximum;
        TrackPosition = position;
    }
    void SetTrackBarPosition(std::int64_t position) override { TrackPosition = position; }
    void SetProgressBar(std::int64_t, std::int64_t maximum, std::int64_t position) override {
        ProgressMax = maximum;
        ProgressPosition = position;
    }
    void SetProgressBarPosition(std::int64_t position) override { ProgressPosition = position; }
};

} // namespace clavenor_test
