/*
 * Builds the preview's parts in member order: the queue and ticker first, then the player over
 * them, the view over the controls and the controller over both.
 */
#include "preview/ui/PreviewWiring.h"

#include <QWidget>

namespace clavenor {

TPreviewWiring::TPreviewWiring(TPreviewControls controls, const TTrimState& trim,
                               const ISelectedSourcePaths& selection, IEventPump& events,
                               const TAppFunc& log, TMpvPlayerOptions options)
    : player_(post_, ticker_, std::move(options)), view_(controls),
      controller_(player_, trim, selection, view_, events, log),
      window_(dynamic_cast<IVideoWindow*>(&controls.DSVideoWindowEx1)) {
    // window_ is nullptr when the surface is no IVideoWindow, and the player is handed it as it
    // is.
    player_.SetVideoWindow(window_);
}

} // namespace clavenor
