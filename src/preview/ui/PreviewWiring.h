#pragma once
// Everything the main window's preview needs, made and wired in one place: the UI thread's
// queue, the ticker's timer, the libmpv player bound to the video surface, the view of the
// preview's controls and the controller that the Play, Pause and Stop commands, the source
// list and the trim editor call.

#include "core/TrimState.h"
#include "foundation/Log.h"
#include "ports/EventLoop.h"
#include "preview/MpvPlayer.h"
#include "preview/PreviewController.h"
#include "preview/ui/PreviewView.h"
#include "preview/ui/QtPreviewPorts.h"

namespace clavenor {

class TPreviewWiring {
public:
    // The controls, trim, selection, events and log outlive this object; the video surface
    // must still exist when it is destroyed (the player unbinds from it then).
    TPreviewWiring(TPreviewControls controls, const TTrimState& trim,
                   const ISelectedSourcePaths& selection, IEventPump& events, const TAppFunc& log,
                   TMpvPlayerOptions options = {});
    TPreviewWiring(const TPreviewWiring&) = delete;
    TPreviewWiring& operator=(const TPreviewWiring&) = delete;

    TPreviewController& Controller() { return controller_; }
    TMpvPlayer& Player() { return player_; }
    // The surface's window side (nullptr for a surface that is no IVideoWindow).
    IVideoWindow* VideoWindow() const { return window_; }
    // True while the 1000 ms ticker runs (only while the player runs).
    bool TickerRunning() const { return ticker_.Running(); }

private:
    TQtUiPost post_;
    TQtTickTimer ticker_;
    TMpvPlayer player_;
    TPreviewWidgetsView view_;
    TPreviewController controller_;
    IVideoWindow* window_;
};

} // namespace clavenor
