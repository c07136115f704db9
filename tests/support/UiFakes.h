#pragma once
// The fakes of the shared ports (PortFakes.h) and an event pump over Qt's event loop, for
// the UI tests.

#include "support/PortFakes.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <functional>

namespace clavenor_test {

// The event pump over Qt's event loop, counting the passes of ProcessPendingEvents and Pause.
class TQtPendingEvents : public clavenor::IEventPump {
public:
    void ProcessPendingEvents() override {
        ++Passes;
        QCoreApplication::processEvents();
    }
    void WaitUntil(const std::function<bool()>& done) override {
        while (!done())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    void Pause(int milliseconds) override {
        ++Passes;
        QEventLoop loop;
        QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
        loop.exec();
    }
    void Wake() override {}
    int Passes = 0;
};

} // namespace clavenor_test
