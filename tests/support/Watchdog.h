#pragma once
// A bound on a test that could hang: when a step has not ended after its limit, the watchdog
// says which step hung and runs its action, by default killing (SIGKILL) every descendant of
// the test process, which is what a user's Stop would end, so that a wait on them returns
// and the test fails on Fired(); if the test is still stuck after as long again, it ends the
// process with a failure. A safety net, not a timing check.

#include "platform/LinuxProcessServices.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>

namespace clavenor_test {

class TWatchdog {
public:
    // Kills the test's descendant processes.
    static void KillDescendants() {
        for (const clavenor::TProcessEntry& entry :
             clavenor::DescendantsOf(clavenor::ReadProcessTable(false), ::getpid()))
            ::kill(entry.Pid, SIGKILL);
    }

    explicit TWatchdog(int limitSeconds = 120) : TWatchdog(std::chrono::seconds(limitSeconds)) {}
    // onFire runs on the watchdog's own thread.
    explicit TWatchdog(std::chrono::milliseconds limit,
                       std::function<void()> onFire = &TWatchdog::KillDescendants)
        : Thread([this, limit, onFire = std::move(onFire)] {
              std::unique_lock lock(Mutex);
              if (Changed.wait_for(lock, limit, [this] { return Disarmed; }))
                  return;
              FiredFlag = true;
              std::fprintf(stderr, "watchdog: \"%s\" did not end within %lld ms\n", Step.c_str(),
                           static_cast<long long>(limit.count()));
              std::fflush(stderr);
              onFire();
              if (Changed.wait_for(lock, limit, [this] { return Disarmed; }))
                  return;
              std::fprintf(stderr, "watchdog: still stuck; test failed\n");
              std::fflush(stderr);
              std::_Exit(1);
          }) {}
    ~TWatchdog() {
        {
            std::lock_guard lock(Mutex);
            Disarmed = true;
        }
        Changed.notify_all();
        Thread.join();
    }
    TWatchdog(const TWatchdog&) = delete;
    TWatchdog& operator=(const TWatchdog&) = delete;

    // Names the step under way, for the message when it hangs.
    void At(std::string step) {
        std::lock_guard lock(Mutex);
        Step = std::move(step);
    }
    bool Fired() const { return FiredFlag; }

private:
    std::mutex Mutex;
    std::condition_variable Changed;
    bool Disarmed = false;
    std::string Step = "the test";
    std::atomic<bool> FiredFlag{false};
    std::thread Thread; // last: starts once the members above exist
};

} // namespace clavenor_test
