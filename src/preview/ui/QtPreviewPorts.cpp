/*
 * Post runs work on the thread of the context object made on the UI thread. The tick timer calls
 * the latest callback at each timeout until it is stopped.
 */
#include "preview/ui/QtPreviewPorts.h"

#include "widgets/QtEventPump.h"

namespace clavenor {

void TQtUiPost::Post(std::function<void()> work) {
    PostToThreadOf(context_, std::move(work));
}

TQtTickTimer::TQtTickTimer() {
    timer_.setObjectName("dstrckbrMainformTicker");
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        if (tick_)
            tick_();
    });
}

void TQtTickTimer::Start(int milliseconds, std::function<void()> tick) {
    // The callback is replaced before the timer starts, so a restart drops the previous tick.
    tick_ = std::move(tick);
    timer_.start(milliseconds);
}

void TQtTickTimer::Stop() {
    timer_.stop();
}

} // namespace clavenor
