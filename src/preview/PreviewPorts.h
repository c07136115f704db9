#pragma once
// What the preview needs from the rest of the program, behind small interfaces: the UI
// thread's queue and a timer (for the back end), the paths of the selected source rows, and
// the preview's controls on the main window. The app wires Qt implementations (preview/ui,
// shell/ui); tests wire fakes.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace clavenor {

// Queues work on the UI thread.
class IUiPost {
public:
    virtual ~IUiPost() = default;
    // Any thread, never blocks: work runs later on the UI thread, among its events.
    virtual void Post(std::function<void()> work) = 0;
};

// A repeating timer of the UI thread; it runs only between Start and Stop.
class ITickTimer {
public:
    virtual ~ITickTimer() = default;
    // Calls tick every milliseconds ms on the UI thread until Stop; a running timer starts
    // its interval anew.
    virtual void Start(int milliseconds, std::function<void()> tick) = 0;
    virtual void Stop() = 0;
    virtual bool Running() const = 0;
};

// The source list's selection as the Play command reads it.
class ISelectedSourcePaths {
public:
    virtual ~ISelectedSourcePaths() = default;
    // The SourceFileName of every selected row, from the first row to the last.
    virtual std::vector<std::string> SelectedSourceFileNames() const = 0;
};

// The preview's controls on the main window.
class IPreviewView {
public:
    virtual ~IPreviewView() = default;
    // panLogo with imgLOGO over the video area.
    virtual void ShowLogo(bool shown) = 0;
    // pnlCurTime.
    virtual void ShowPosition(const std::string& text) = 0;
    // The hidden track bar dstrckbrMainform.
    virtual void SetTrackBar(std::int64_t minimum, std::int64_t maximum, std::int64_t position) = 0;
    virtual void SetTrackBarPosition(std::int64_t position) = 0;
    // The hidden progress bar pbPlayState.
    virtual void SetProgressBar(std::int64_t minimum, std::int64_t maximum,
                                std::int64_t position) = 0;
    virtual void SetProgressBarPosition(std::int64_t position) = 0;
};

} // namespace clavenor
