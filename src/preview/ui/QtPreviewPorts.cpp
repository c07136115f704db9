#include "preview/ui/QtPreviewPorts.h"

#include <mutex>

namespace clavenor {

namespace {

// Held while work is posted and taken by the UI thread before it touches the work, so that
// thread checkers see the hand-over that Qt's own locking hides from them. One for all
// posters: the queued call reaches it without reading anything the poster wrote.
std::mutex handOver;

} // namespace

void TQtUiPost::Post(std::function<void()> work) {
    const std::lock_guard<std::mutex> posting(handOver);
    QMetaObject::invokeMethod(
        &context_,
        [work = std::move(work)] {
            { const std::lock_guard<std::mutex> taken(handOver); }
            work();
        },
        Qt::QueuedConnection);
}

TQtTickTimer::TQtTickTimer() {
    timer_.setObjectName("dstrckbrMainformTicker");
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        if (tick_)
            tick_();
    });
}

void TQtTickTimer::Start(int milliseconds, std::function<void()> tick) {
    tick_ = std::move(tick);
    timer_.start(milliseconds);
}

void TQtTickTimer::Stop() {
    timer_.stop();
}

} // namespace clavenor
