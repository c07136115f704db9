#pragma once
// The preview's controls on the main window as the controller sees them: the logo panel
// panLogo, the position display pnlCurTime, the hidden track bar dstrckbrMainform and the
// hidden progress bar pbPlayState.

#include "preview/PreviewPorts.h"

class QLabel;
class QProgressBar;
class QSlider;
class QWidget;

namespace clavenor {

// The main window's preview controls; all outlive their users.
struct TPreviewControls {
    QWidget& DSVideoWindowEx1; // the video surface, also an IVideoWindow
    QWidget& panLogo;
    QLabel& pnlCurTime;
    QSlider& dstrckbrMainform;
    QProgressBar& pbPlayState;
};

class TPreviewWidgetsView final : public IPreviewView {
public:
    explicit TPreviewWidgetsView(TPreviewControls controls) : controls_(controls) {}
    void ShowLogo(bool shown) override;
    void ShowPosition(const std::string& text) override;
    void SetTrackBar(std::int64_t minimum, std::int64_t maximum, std::int64_t position) override;
    void SetTrackBarPosition(std::int64_t position) override;
    void SetProgressBar(std::int64_t minimum, std::int64_t maximum, std::int64_t position) override;
    void SetProgressBarPosition(std::int64_t position) override;

private:
    TPreviewControls controls_;
};

} // namespace clavenor
