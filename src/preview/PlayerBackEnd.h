#pragma once
// The player back end as the preview drives it: exactly the operations of the preview's
// playback graph (activate and deactivate, clear, render a file, duration, run, pause, stop,
// current position, set position, a 1000 ms ticker while running, a video window), so that
// any player can stand in. The program's is TMpvPlayer (libmpv); the tests drive the preview
// with a fake. Every call happens on the user-interface thread.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace clavenor {

// A failure of the back end (a file that cannot be played, an engine that cannot start, a
// command refused); the text says what failed, in words a user can read.
class TPlayerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What rendering a file gave: every audio and video stream can be played (the code 0), or
// only some of them (a stream without a decoder). A file that cannot be played at all
// raises TPlayerError instead.
enum class TRenderOutcome { Complete, Partial };

// A picture source that the video window draws, with OpenGL or into memory. Called by the
// window on the UI thread; for OpenGL with the window's context current.
class IVideoSource {
public:
    // Resolves an OpenGL function by name in the current context.
    using TGetProcAddress = void* (*)(void* context, const char* name);
    virtual ~IVideoSource() = default;
    // Makes the OpenGL renderer for the window's context; throws TPlayerError when it cannot.
    virtual void CreateRenderer(TGetProcAddress getProcAddress, void* context) = 0;
    // Makes the renderer that draws into memory; throws TPlayerError when it cannot.
    virtual void CreateSoftwareRenderer() = 0;
    // Draws the current picture into framebuffer (width x height pixels): letterboxed, the
    // picture keeping its aspect ratio and black filling the rest. Black before a picture.
    virtual void Render(int framebuffer, int width, int height) = 0;
    // The same into memory: rows of stride bytes (a multiple of 4), each pixel a 32-bit word
    // 0xXXRRGGBB in the machine's byte order, its top byte left undefined.
    virtual void RenderSoftware(void* pixels, int width, int height, std::size_t stride) = 0;
    // How long until the picture that is ready is due on the screen, in microseconds; 0 when
    // it is due now or has no time. The window draws it then: drawing never waits for it.
    virtual std::int64_t MicrosecondsUntilDue() = 0;
    // Tells the source that the window has shown what it drew.
    virtual void ReportSwap() = 0;
    // Frees the renderer; nothing when there is none.
    virtual void ReleaseRenderer() = 0;
};

// The video window bound to the back end (DSVideoWindowEx1): it shows the back end's
// pictures, hides the mouse cursor over a running video and holds off the screen saver while
// the video runs.
class IVideoWindow {
public:
    virtual ~IVideoWindow() = default;
    // True when the window can draw pictures; a window that cannot stays black, and the back
    // end then decodes without showing.
    virtual bool DrawsPictures() const = 0;
    // Binds source (it makes its renderer at once when the window is ready to draw, else
    // when it becomes ready), or unbinds it with nullptr (the renderer is released before
    // this returns). The source outlives the binding.
    virtual void AttachSource(IVideoSource* source) = 0;
    // A new picture is ready: draw it soon.
    virtual void PictureReady() = 0;
    // The video started running (true) or stopped running: paused, stopped or released.
    virtual void VideoRunning(bool running) = 0;
};

class IPlayerBackEnd {
public:
    // Called every 1000 ms while the back end runs, with the current position and the
    // duration in whole milliseconds (truncated). An error that escapes it reaches the
    // general error display.
    using TTicker = std::function<void(std::uint32_t currentMs, std::uint32_t durationMs)>;

    virtual ~IPlayerBackEnd() = default;

    // Creates the playback engine; nothing when it exists. Throws TPlayerError when it
    // cannot be created (the back end then stays inactive).
    virtual void Activate() = 0;
    // Releases the engine together with the loaded file; nothing when inactive.
    virtual void Deactivate() = 0;
    virtual bool Active() const = 0;
    // Unloads the file: nothing is loaded afterwards. Nothing on an inactive back end.
    virtual void Clear() = 0;
    // Loads path (a full path, as the file system spells it) for playback, paused at its
    // start. Waits, bounded in time, until the file is loaded or has failed. Throws
    // TPlayerError when the back end is inactive or the file cannot be played at all.
    virtual TRenderOutcome RenderFile(const std::string& path) = 0;
    // The loaded media's length in milliseconds; 0 when it cannot be told or none is loaded.
    virtual std::int64_t Duration() const = 0;
    // Starts or resumes playback from the current position and starts the ticker.
    virtual void Run() = 0;
    // Holds playback, keeping the current picture, and ends the ticker.
    virtual void Pause() = 0;
    // Ends playback and the ticker.
    virtual void Stop() = 0;
    // The playback position in 100-nanosecond units; the duration once the end is reached.
    virtual std::int64_t CurrentPosition() const = 0;
    // Moves to position (100-nanosecond units from the start) while running or paused; the
    // stop position does not change. Throws TPlayerError when the back end refuses.
    virtual void SetPosition(std::int64_t position) = 0;
    // The ticker's handler; replaces the previous one.
    virtual void SetTicker(TTicker ticker) = 0;
    // Binds the video window (not owned; it outlives the binding), or none with nullptr.
    virtual void SetVideoWindow(IVideoWindow* window) = 0;
};

} // namespace clavenor
