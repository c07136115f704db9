#pragma once
// Hides the mouse cursor over a widget after it stood still there for a while, as long as
// the hider is switched on (while the video runs). Its one timer runs only between a
// movement and the hiding.

#include <QObject>
#include <QTimer>

class QWidget;

namespace clavenor {

class TCursorHider final : public QObject {
public:
    static constexpr int kHideAfterMs = 3000;

    // video outlives the hider.
    explicit TCursorHider(QWidget& video, int hideAfterMs = kHideAfterMs);

    // On: the cursor hides hideAfterMs after the last movement over the widget (counting
    // from now when it already rests there). Off: the cursor shows again.
    void SetActive(bool active);
    bool CursorHidden() const { return hidden_; }
    bool TimerRunning() const { return timer_.isActive(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowCursor();
    void Hide();

    QWidget& video_;
    QTimer timer_;
    bool active_ = false;
    bool hidden_ = false;
};

} // namespace clavenor
