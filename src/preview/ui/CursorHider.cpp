/*
 * Blanks the mouse cursor over the video widget once the mouse has stayed still for a set time
 * while active, and shows it again on movement, entry or leaving. The constructor arms a
 * single-shot timer and filters the widget's events; SetActive starts or cancels the countdown,
 * and each move restarts it.
 */
#include "preview/ui/CursorHider.h"

#include <QEvent>
#include <QWidget>

namespace clavenor {

TCursorHider::TCursorHider(QWidget& video, int hideAfterMs) : video_(video) {
    timer_.setSingleShot(true);
    timer_.setInterval(hideAfterMs);
    connect(&timer_, &QTimer::timeout, this, [this] { Hide(); });
    // Without mouse tracking Qt sends MouseMove only while a button is held, so the cursor would
    // not come back on a plain move.
    video_.setMouseTracking(true);
    video_.installEventFilter(this);
}

void TCursorHider::SetActive(bool active) {
    if (active == active_)
        return;
    active_ = active;
    // Counts down only if the pointer is already over the video; otherwise the next Enter or
    // MouseMove starts the timer.
    if (active_ && video_.underMouse())
        timer_.start();
    if (!active_) {
        timer_.stop();
        ShowCursor();
    }
}

bool TCursorHider::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &video_) {
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::Enter:
            ShowCursor();
            if (active_)
                timer_.start();
            break;
        case QEvent::Leave:
            timer_.stop();
            ShowCursor();
            break;
        default:
            break;
        }
    }
    // Never consumes the event, so the widget still receives its mouse events.
    return QObject::eventFilter(watched, event);
}

void TCursorHider::ShowCursor() {
    if (!hidden_)
        return;
    hidden_ = false;
    video_.unsetCursor();
}

void TCursorHider::Hide() {
    // A timeout that arrives while inactive leaves the cursor shown.
    if (!active_)
        return;
    hidden_ = true;
    video_.setCursor(Qt::BlankCursor);
}

} // namespace clavenor
