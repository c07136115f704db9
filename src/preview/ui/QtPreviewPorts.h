#pragma once
// The Qt implementations of the preview's ports: the UI thread's queue (any thread posts,
// the work runs among the UI thread's events) and the ticker's repeating timer.

#include "preview/PreviewPorts.h"

#include <QObject>
#include <QTimer>

namespace clavenor {

class TQtUiPost final : public IUiPost {
public:
    // Made on the UI thread; outlives everything that posts to it.
    TQtUiPost() = default;
    void Post(std::function<void()> work) override;

private:
    QObject context_; // lives on the UI thread: posted work runs there
};

class TQtTickTimer final : public ITickTimer {
public:
    TQtTickTimer();
    void Start(int milliseconds, std::function<void()> tick) override;
    void Stop() override;
    bool Running() const override { return timer_.isActive(); }

private:
    QTimer timer_;
    std::function<void()> tick_;
};

} // namespace clavenor
