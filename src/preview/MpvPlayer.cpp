/*
 * Drives an embedded mpv core for the preview. Activate creates and configures the core, and
 * RenderFile opens a file synchronously by waiting on mpv's event queue. Play, pause, position and
 * duration work through mpv properties, with positions in 100 ns units and durations in
 * milliseconds. mpv's wakeup and render-update callbacks only post tasks to the UI thread, where
 * DrainEvents and RenderUpdate run behind a weak reference to the engine. The video window
 * attaches itself as the picture sink and calls the OpenGL or software render methods.
 */
#include "preview/MpvPlayer.h"

#include <mpv/client.h>
#include <mpv/render_gl.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <chrono>
#include <clocale>
#include <cstring>

namespace clavenor {

namespace {

// Positions count 100 ns units, so 1.5 s is 15,000,000.
constexpr std::int64_t kUnitsPerSecond = 10000000;
// While playing, the ticker reports the position and duration once a second.
constexpr int kTickerMs = 1000;

struct TMpvHandleDeleter {
    // Stops the core's threads and frees the core, so no mpv callback runs after this returns.
    void operator()(mpv_handle* handle) const { mpv_terminate_destroy(handle); }
};
using TMpvHandle = std::unique_ptr<mpv_handle, TMpvHandleDeleter>;

struct TRenderContextDeleter {
    void operator()(mpv_render_context* context) const { mpv_render_context_free(context); }
};
using TRenderContext = std::unique_ptr<mpv_render_context, TRenderContextDeleter>;

std::string MpvError(int code) {
    return mpv_error_string(code);
}

void SetOption(mpv_handle* handle, const char* name, const std::string& value) {
    // A negative code is mpv's failure; the message carries the option, the value and mpv's text
    // for the code.
    const int code = mpv_set_option_string(handle, name, value.c_str());
    if (code < 0)
        throw TPlayerError("The player refused the setting " + std::string(name) + "=" + value +
                           ": " + MpvError(code) + ".");
}

// A node's map entry by key, or nullptr.
const mpv_node* Entry(const mpv_node& map, const char* key) {
    // Only map nodes have keys; any other node gives nullptr. The search is linear, and the first
    // matching key wins.
    if (map.format != MPV_FORMAT_NODE_MAP)
        return nullptr;
    for (int i = 0; i < map.u.list->num; ++i)
        if (std::strcmp(map.u.list->keys[i], key) == 0)
            return &map.u.list->values[i];
    return nullptr;
}

std::string TextEntry(const mpv_node& map, const char* key) {
    const mpv_node* value = Entry(map, key);
    // A missing key and a non-string value both give an empty string.
    return value && value->format == MPV_FORMAT_STRING ? value->u.string : "";
}

// A property as a node, freed at the end of the holder's scope.
class TNodeProperty {
public:
    TNodeProperty(mpv_handle* handle, const char* name)
        : ok_(mpv_get_property(handle, name, MPV_FORMAT_NODE, &node_) >= 0) {}
    ~TNodeProperty() {
        if (ok_)
            mpv_free_node_contents(&node_);
    }
    TNodeProperty(const TNodeProperty&) = delete;
    TNodeProperty& operator=(const TNodeProperty&) = delete;
    // The property's array entries (none when it could not be read).
    int Count() const {
        // A property that could not be read, or that is not an array, has zero entries, so loops
        // over it skip it.
        return ok_ && node_.format == MPV_FORMAT_NODE_ARRAY ? node_.u.list->num : 0;
    }
    // Not bounds-checked; callers index only below Count().
    const mpv_node& operator[](int i) const { return node_.u.list->values[i]; }

private:
    mpv_node node_{};
    bool ok_;
};

} // namespace

// What mpv's callbacks get: the UI thread's queue and a weak reference to the core they
// belong to. It lives inside the core and is destroyed after mpv_terminate_destroy, so
// mpv's threads never see it gone.
struct TMpvCallbacks {
    IUiPost* Post = nullptr;
    TMpvPlayer* Player = nullptr;
    // Weak, so a task posted before Deactivate that runs afterwards finds the engine gone and does
    // nothing.
    std::weak_ptr<TMpvPlayer::TEngine> Engine;

    // mpv's threads: only post to the UI thread.
    static void WakeUp(void* data) {
        auto* self = static_cast<TMpvCallbacks*>(data);
        // The task copies the weak reference and the player pointer rather than self, because self
        // lives inside the engine and may be freed before the task runs.
        self->Post->Post([engine = self->Engine, player = self->Player] {
            if (const auto alive = engine.lock())
                player->DrainEvents(*alive);
        });
    }
    static void RenderUpdate(void* data) {
        auto* self = static_cast<TMpvCallbacks*>(data);
        // Same guard as WakeUp; on the UI thread RenderUpdate then asks the render context whether
        // a new picture is ready.
        self->Post->Post([engine = self->Engine, player = self->Player] {
            if (const auto alive = engine.lock())
                player->RenderUpdate(*alive);
        });
    }
};

// Destroyed in reverse order: the render context, then the core, then the callbacks' data.
struct TMpvPlayer::TEngine {
    // Declared first, so it is destroyed last, after mpv_terminate_destroy has stopped every
    // callback that uses it.
    TMpvCallbacks Callbacks;
    TMpvHandle Handle;
    // Declared last, so it is freed before the core it was made from.
    TRenderContext Renderer;
};

TMpvPlayer::TMpvPlayer(IUiPost& post, ITickTimer& ticker, TMpvPlayerOptions options)
    : post_(post), tickTimer_(ticker), options_(std::move(options)) {}

TMpvPlayer::~TMpvPlayer() {
    // Deactivate stops the ticker and detaches the window before the engine is freed.
    Deactivate();
}

void TMpvPlayer::Activate() {
    // Does nothing while a core exists.
    if (engine_)
        return;
    // mpv refuses to start unless numbers are formatted the C way.
    std::setlocale(LC_NUMERIC, "C");
    auto engine = std::make_shared<TEngine>();
    engine->Callbacks.Post = &post_;
    engine->Callbacks.Player = this;
    // The callbacks keep only a weak reference to their own engine; a shared_ptr here would form a
    // cycle and keep the engine alive.
    engine->Callbacks.Engine = engine;
    engine->Handle.reset(mpv_create());
    mpv_handle* handle = engine->Handle.get();
    // Until the engine is moved into engine_, any failure throws with the engine still local and
    // frees it, so engine_ stays empty and Activate can be tried again.
    if (!handle)
        throw TPlayerError("The player could not be started: mpv_create failed.");
    // With a window that draws pictures, mpv renders through libmpv into that window; otherwise
    // the VideoOutput option is used.
    const bool draws = window_ && window_->DrawsPictures();
    SetOption(handle, "vo", draws ? "libmpv" : options_.VideoOutput);
    // An empty AudioOutput leaves mpv's default audio output.
    if (!options_.AudioOutput.empty())
        SetOption(handle, "ao", options_.AudioOutput);
    SetOption(handle, "idle", "yes");      // the core stays when nothing is loaded
    SetOption(handle, "keep-open", "yes"); // the end of the file holds its last picture
    SetOption(handle, "pause", "yes");     // a file loads paused; Run starts it
    SetOption(handle, "hr-seek", "yes");   // seeks land on the exact time
    // mpv reads none of its configuration files.
    SetOption(handle, "config", "no");
    SetOption(handle, "load-scripts", "no"); // nor mpv's own scripts:
    SetOption(handle, "load-stats-overlay", "no");
    SetOption(handle, "load-osd-console", "no");
    SetOption(handle, "load-auto-profiles", "no");
    SetOption(handle, "osc", "no");
    SetOption(handle, "ytdl", "no");
    SetOption(handle, "input-default-bindings", "no");
    SetOption(handle, "input-vo-keyboard", "no");
    SetOption(handle, "sub-auto", "no"); // no files beside the source are read
    SetOption(handle, "hwdec", "no");    // decoded by the processor, as everywhere
    SetOption(handle, "gpu-hwdec-interop", "no");
    // Every option is set before initialization; a failure here throws with the engine still
    // local.
    const int code = mpv_initialize(handle);
    if (code < 0)
        throw TPlayerError("The player could not be started: " + MpvError(code) + ".");
    // Stops every loading after its tracks are known, so RenderFile can look at them.
    mpv_hook_add(handle, 0, "on_preloaded", 0);
    // The wakeup callback is installed last, once the engine is complete; from here mpv's threads
    // may call it at any time.
    mpv_set_wakeup_callback(handle, &TMpvCallbacks::WakeUp, &engine->Callbacks);
    engine_ = std::move(engine);
    // A fresh core has no file loaded.
    fileLoaded_ = false;
    fileFailed_ = false;
    if (draws)
        window_->AttachSource(this); // makes the renderer, now or when the window is ready
}

void TMpvPlayer::Deactivate() {
    if (!engine_)
        return;
    // Stops the ticker and tells the window playback has ended before the core goes.
    EndRunning();
    if (window_ && window_->DrawsPictures())
        window_->AttachSource(nullptr); // frees the renderer with the window's OpenGL current
    engine_.reset();                    // what is left of the renderer, then the core
    fileLoaded_ = false;
    fileFailed_ = false;
}

void TMpvPlayer::Clear() {
    if (!engine_)
        return;
    EndRunning();
    // With idle set, stop unloads the file and keeps the core.
    const char* stop[] = {"stop", nullptr};
    mpv_command(engine_->Handle.get(), stop);
    fileLoaded_ = false;
    fileFailed_ = false;
}

TRenderOutcome TMpvPlayer::RenderFile(const std::string& path) {
    if (!engine_)
        throw TPlayerError("The player is not active.");
    // Unloads any earlier file and resets both flags before the new load.
    Clear();
    mpv_handle* handle = engine_->Handle.get();
    // A full path never reads as one of mpv's protocols ("edl://", "av://").
    const std::string target = !path.empty() && path[0] == '/' ? path : "./" + path;
    const char* load[] = {"loadfile", target.c_str(), nullptr};
    // loadfile only queues the load; the outcome arrives as the events handled below.
    const int code = mpv_command(handle, load);
    if (code < 0)
        throw TPlayerError("The player could not open " + path + ": " + MpvError(code) + ".");
    using Clock = std::chrono::steady_clock;
    // One deadline covers the whole wait. Each mpv_wait_event gets only the seconds left, so the
    // loop ends within RenderTimeoutMs.
    const Clock::time_point deadline =
        Clock::now() + std::chrono::milliseconds(options_.RenderTimeoutMs);
    bool started = false; // events before this file's start belong to the one before
    for (;;) {
        const double left = std::chrono::duration<double>(deadline - Clock::now()).count();
        // The message uses integer division: a RenderTimeoutMs of 10000 says 10 s, and 1500 says 1
        // s.
        if (left <= 0)
            throw TPlayerError("The player could not open " + path + " in " +
                               std::to_string(options_.RenderTimeoutMs / 1000) + " s.");
        // On timeout mpv_wait_event returns MPV_EVENT_NONE, which falls to default, and the next
        // pass throws at the deadline.
        const mpv_event* event = mpv_wait_event(handle, left);
        switch (event->event_id) {
        case MPV_EVENT_START_FILE:
            started = true;
            break;
        case MPV_EVENT_HOOK: {
            const auto* hook = static_cast<const mpv_event_hook*>(event->data);
            // A hook from before this file's START_FILE is released unchecked. For this file the
            // tracks are checked while loading is held, then loading is released either way. On
            // Partial, fileLoaded_ stays false.
            const bool decodable = !started || AllTracksDecodable(*engine_);
            mpv_hook_continue(handle, hook->id);
            if (!decodable)
                return TRenderOutcome::Partial;
            break;
        }
        case MPV_EVENT_FILE_LOADED:
            // FILE_LOADED counts only after this file's START_FILE, so a late event from the
            // previous file is skipped.
            if (started) {
                fileLoaded_ = true;
                return TRenderOutcome::Complete;
            }
            break;
        case MPV_EVENT_END_FILE:
            // This file ended before it loaded, so the open failed; end->error holds mpv's code.
            if (started) {
                const auto* end = static_cast<const mpv_event_end_file*>(event->data);
                throw TPlayerError("The player could not open " + path + ": " +
                                   MpvError(end->error) + ".");
            }
            break;
        case MPV_EVENT_SHUTDOWN:
            throw TPlayerError("The player ended while it opened " + path + ".");
        default:
            break;
        }
    }
}

// The decoder list is read once and cached in decoders_.
bool TMpvPlayer::AllTracksDecodable(TEngine& engine) {
    mpv_handle* handle = engine.Handle.get();
    if (decoders_.empty()) {
        const TNodeProperty list(handle, "decoder-list");
        for (int i = 0; i < list.Count(); ++i)
            decoders_.insert(TextEntry(list[i], "codec"));
        // Drops the empty name that entries without a codec give, so an unnamed track codec never
        // matches.
        decoders_.erase("");
    }
    const TNodeProperty tracks(handle, "track-list");
    for (int i = 0; i < tracks.Count(); ++i) {
        const std::string type = TextEntry(tracks[i], "type");
        // Only audio and video tracks are checked. A track whose codec is unnamed or missing from
        // the list makes the whole file not decodable.
        if ((type == "video" || type == "audio") && !decoders_.count(TextEntry(tracks[i], "codec")))
            return false;
    }
    // A track list that could not be read has zero entries and counts as decodable.
    return true;
}

std::int64_t TMpvPlayer::Duration() const {
    if (!engine_ || !fileLoaded_)
        return 0;
    double seconds = 0;
    // A missing, zero, negative or NaN duration gives 0; the !(seconds > 0) test also catches NaN.
    if (mpv_get_property(engine_->Handle.get(), "duration", MPV_FORMAT_DOUBLE, &seconds) < 0 ||
        !(seconds > 0))
        return 0;
    // Milliseconds, truncated: 12.3456 s gives 12345.
    return static_cast<std::int64_t>(seconds * 1000);
}

void TMpvPlayer::SetPaused(bool paused) {
    int flag = paused ? 1 : 0;
    // There is no engine check here; Run checks engine_ first, and Pause checks it before calling.
    const int code = mpv_set_property(engine_->Handle.get(), "pause", MPV_FORMAT_FLAG, &flag);
    if (code < 0)
        throw TPlayerError(std::string("The player could not ") + (paused ? "pause" : "play") +
                           ": " + MpvError(code) + ".");
}

void TMpvPlayer::Run() {
    if (!engine_ || !fileLoaded_)
        throw TPlayerError("The player has no file to play.");
    SetPaused(false);
    // Starts the once-a-second ticker after playback is unpaused.
    tickTimer_.Start(kTickerMs, [this] { TimerTick(); });
    if (window_)
        window_->VideoRunning(true);
}

void TMpvPlayer::Pause() {
    if (!engine_)
        throw TPlayerError("The player is not active.");
    // Without a loaded file there is nothing to pause, but the ticker and the window are still
    // told that playback has ended.
    if (fileLoaded_)
        SetPaused(true);
    EndRunning();
}

void TMpvPlayer::Stop() {
    // Stop is Pause: the position stays where it is.
    Pause();
}

void TMpvPlayer::EndRunning() {
    tickTimer_.Stop();
    if (window_)
        window_->VideoRunning(false);
}

std::int64_t TMpvPlayer::CurrentPosition() const {
    if (!engine_)
        throw TPlayerError("The player is not active.");
    if (!fileLoaded_)
        return 0;
    // Duration is in ms, so times 10000 gives 100 ns units: 2,000 ms becomes 20,000,000.
    const std::int64_t end = Duration() * 10000;
    // After a decoding error the file counts as played to its end.
    if (fileFailed_)
        return end;
    mpv_handle* handle = engine_->Handle.get();
    double seconds = 0;
    // A time-pos that cannot be read, or is negative, reads as the start.
    if (mpv_get_property(handle, "time-pos", MPV_FORMAT_DOUBLE, &seconds) < 0 || seconds < 0)
        seconds = 0;
    const auto position = static_cast<std::int64_t>(seconds * kUnitsPerSecond);
    // eof-reached stays 0 when it cannot be read.
    int atEnd = 0;
    mpv_get_property(handle, "eof-reached", MPV_FORMAT_FLAG, &atEnd);
    // The last picture may lie before the end; at the end the position is the duration.
    return atEnd && position < end ? end : position;
}

void TMpvPlayer::SetPosition(std::int64_t position) {
    if (!engine_ || !fileLoaded_)
        throw TPlayerError("The player has no file loaded.");
    char seconds[64];
    // Converts to seconds in fixed notation with the shortest exact form, independent of locale:
    // 15,000,000 units become "1.5". One byte is kept free for the terminator.
    const auto [end, error] =
        std::to_chars(seconds, seconds + sizeof seconds - 1,
                      static_cast<double>(position) / kUnitsPerSecond, std::chars_format::fixed);
    *end = '\0';
    // absolute+exact seeks to the given time from the start, not to the nearest keyframe.
    const char* seek[] = {"seek", seconds, "absolute+exact", nullptr};
    const int code = mpv_command(engine_->Handle.get(), seek);
    if (code < 0)
        throw TPlayerError("The player refused the position " + std::string(seconds) +
                           " s: " + MpvError(code) + ".");
}

void TMpvPlayer::SetVideoWindow(IVideoWindow* window) {
    // Setting the same window again does nothing.
    if (window_ == window)
        return;
    // The old window gives up the renderer before the new one is attached, and only while a core
    // exists; otherwise Activate attaches the window later.
    if (engine_ && window_ && window_->DrawsPictures())
        window_->AttachSource(nullptr);
    window_ = window;
    if (engine_ && window_ && window_->DrawsPictures())
        window_->AttachSource(this);
}

void TMpvPlayer::TimerTick() {
    // Nothing is reported without a core or a ticker callback.
    if (!engine_ || !ticker_)
        return;
    // 100 ns units become ms, and both values go out as 32-bit ms: 15,000,000 units become 1500.
    const auto current = static_cast<std::uint32_t>(CurrentPosition() / 10000);
    const auto duration = static_cast<std::uint32_t>(Duration());
    ticker_(current, duration);
}

void TMpvPlayer::DrainEvents(TEngine& engine) {
    mpv_handle* handle = engine.Handle.get();
    for (;;) {
        // A timeout of 0 takes only the events already queued and stops at MPV_EVENT_NONE.
        const mpv_event* event = mpv_wait_event(handle, 0);
        if (event->event_id == MPV_EVENT_NONE)
            return;
        if (event->event_id == MPV_EVENT_HOOK) {
            // A loading that RenderFile stopped waiting for: let it go on.
            mpv_hook_continue(handle, static_cast<const mpv_event_hook*>(event->data)->id);
        } else if (event->event_id == MPV_EVENT_END_FILE && fileLoaded_) {
            // Only an error ending of a loaded file is marked; any other ending leaves fileFailed_
            // unchanged.
            const auto* end = static_cast<const mpv_event_end_file*>(event->data);
            if (end->reason == MPV_END_FILE_REASON_ERROR)
                fileFailed_ = true; // the ticker then finds the end of the file
        }
    }
}

namespace {

// Makes engine's render context from parameters; its updates reach the UI thread.
void MakeRenderer(TMpvPlayer::TEngine& engine, mpv_render_param* parameters) {
    mpv_render_context* renderer = nullptr;
    // On failure nothing is stored in the engine, and the error is thrown to the caller.
    const int code = mpv_render_context_create(&renderer, engine.Handle.get(), parameters);
    if (code < 0)
        throw TPlayerError("The video window cannot show the player's pictures: " + MpvError(code) +
                           ".");
    engine.Renderer.reset(renderer);
    // The update callback is set once the engine owns the context, and it only posts to the UI
    // thread, like the wakeup callback.
    mpv_render_context_set_update_callback(renderer, &TMpvCallbacks::RenderUpdate,
                                           &engine.Callbacks);
}

} // namespace

void TMpvPlayer::CreateRenderer(TGetProcAddress getProcAddress, void* context) {
    // Without a core this does nothing, and an existing renderer is kept, so a second call has no
    // effect.
    if (!engine_ || engine_->Renderer)
        return;
    // get_proc_address lets mpv look up OpenGL functions through the window's context.
    mpv_opengl_init_params gl{};
    gl.get_proc_address = getProcAddress;
    gl.get_proc_address_ctx = context;
    mpv_render_param parameters[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL)},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
        {MPV_RENDER_PARAM_INVALID, nullptr}};
    MakeRenderer(*engine_, parameters);
}

void TMpvPlayer::CreateSoftwareRenderer() {
    if (!engine_ || engine_->Renderer)
        return;
    mpv_render_param parameters[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
        {MPV_RENDER_PARAM_INVALID, nullptr}};
    MakeRenderer(*engine_, parameters);
}

void TMpvPlayer::Render(int framebuffer, int width, int height) {
    if (!engine_ || !engine_->Renderer)
        return;
    // The framebuffer object's id and size; 0 as the internal format leaves it unknown to mpv.
    mpv_opengl_fbo target{framebuffer, width, height, 0};
    int flipY = 1; // OpenGL counts rows from the bottom; the picture comes top row first
    int block = 0; // the window waits for the picture's time (MicrosecondsUntilDue)
    mpv_render_param parameters[] = {{MPV_RENDER_PARAM_OPENGL_FBO, &target},
                                     {MPV_RENDER_PARAM_FLIP_Y, &flipY},
                                     {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
    mpv_render_context_render(engine_->Renderer.get(), parameters);
}

void TMpvPlayer::RenderSoftware(void* pixels, int width, int height, std::size_t stride) {
    if (!engine_ || !engine_->Renderer)
        return;
    // SW_SIZE points to two ints, width then height.
    int size[2] = {width, height};
    // The words 0xXXRRGGBB: blue first in memory on a little-endian machine.
    const char* format = std::endian::native == std::endian::little ? "bgr0" : "0rgb";
    int block = 0; // the window waits for the picture's time (MicrosecondsUntilDue)
    // The stride is bytes per row, passed as a size_t.
    mpv_render_param parameters[] = {{MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
                                     {MPV_RENDER_PARAM_SW_SIZE, size},
                                     {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char*>(format)},
                                     {MPV_RENDER_PARAM_SW_STRIDE, &stride},
                                     {MPV_RENDER_PARAM_SW_POINTER, pixels},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
    mpv_render_context_render(engine_->Renderer.get(), parameters);
}

// Microseconds until the next picture is due; 0 when none is known or it is already due.
std::int64_t TMpvPlayer::MicrosecondsUntilDue() {
    if (!engine_ || !engine_->Renderer)
        return 0;
    mpv_render_frame_info info{};
    mpv_render_param parameter{MPV_RENDER_PARAM_NEXT_FRAME_INFO, &info};
    if (mpv_render_context_get_info(engine_->Renderer.get(), parameter) < 0 ||
        !(info.flags & MPV_RENDER_FRAME_INFO_PRESENT) || info.target_time <= 0)
        return 0;
    // Both times are on mpv's clock: a target of 1,050,000 µs at now 1,000,000 gives 50,000, and a
    // late picture gives 0.
    return std::max<std::int64_t>(0, info.target_time - mpv_get_time_us(engine_->Handle.get()));
}

void TMpvPlayer::ReportSwap() {
    // Tells mpv that a picture was shown, for its frame timing.
    if (engine_ && engine_->Renderer)
        mpv_render_context_report_swap(engine_->Renderer.get());
}

void TMpvPlayer::ReleaseRenderer() {
    // Frees only the render context; the core and the loaded file stay, and CreateRenderer can
    // make a new one.
    if (engine_)
        engine_->Renderer.reset();
}

void TMpvPlayer::RenderUpdate(TEngine& engine) {
    if (!engine.Renderer)
        return;
    // Called once per update callback; the window is told to draw only when mpv reports a new
    // frame.
    if ((mpv_render_context_update(engine.Renderer.get()) & MPV_RENDER_UPDATE_FRAME) && window_)
        window_->PictureReady();
}

} // namespace clavenor
