/*
 * Passes the controller's calls on to the main window's preview widgets: whether the logo panel
 * shows, the position text, and the range and value of the track and progress bars. Positions and
 * ranges arrive as 64-bit counts and are clamped into int before they reach the Qt bars.
 */
#include "preview/ui/PreviewView.h"

#include <QLabel>
#include <QProgressBar>
#include <QSlider>
#include <algorithm>
#include <climits>

namespace clavenor {

namespace {

// The bars count in int.
int ToInt(std::int64_t value) {
    // Clamping keeps a too-large value at the bar's end: 5000000000 becomes INT_MAX (2147483647)
    // rather than an unrelated narrowed number.
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

} // namespace

void TPreviewWidgetsView::ShowLogo(bool shown) {
    controls_.panLogo.setVisible(shown);
}

void TPreviewWidgetsView::ShowPosition(const std::string& text) {
    controls_.pnlCurTime.setText(QString::fromStdString(text));
}

void TPreviewWidgetsView::SetTrackBar(std::int64_t minimum, std::int64_t maximum,
                                      std::int64_t position) {
    // The range goes in before the value, so the bar clamps the value against the new range, not
    // the old one.
    controls_.dstrckbrMainform.setRange(ToInt(minimum), ToInt(maximum));
    controls_.dstrckbrMainform.setValue(ToInt(position));
}

void TPreviewWidgetsView::SetTrackBarPosition(std::int64_t position) {
    controls_.dstrckbrMainform.setValue(ToInt(position));
}

void TPreviewWidgetsView::SetProgressBar(std::int64_t minimum, std::int64_t maximum,
                                         std::int64_t position) {
    controls_.pbPlayState.setRange(ToInt(minimum), ToInt(maximum));
    controls_.pbPlayState.setValue(ToInt(position));
}

void TPreviewWidgetsView::SetProgressBarPosition(std::int64_t position) {
    controls_.pbPlayState.setValue(ToInt(position));
}

} // namespace clavenor
