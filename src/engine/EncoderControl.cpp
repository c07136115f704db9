/*
 * Stops encoder processes among this program's own descendants, found through
 * IProcessServices::OwnDescendants and the name-matching helpers. StopEncoder first has AskToEnd
 * send Terminate to every process named like the path's base name or "evc" and wait up to AskMs
 * for them to go. Then KillAllNamed kills whatever is left of each name until a lookup finds none
 * or GiveUpMs passes. Every wait goes through IEventPump::Pause so the windows keep running, and
 * failures are only logged. The privilege methods return true without doing anything.
 */
#include "engine/EncoderControl.h"

#include "foundation/Log.h"
#include "foundation/TextHelpers.h"

#include <chrono>

namespace clavenor {

// Every entry is scanned, so a later match overwrites an earlier one; 0 means none, so a pid of 0
// is never reported as found.
int IsProcessRunning(const IProcessServices& processes, std::string_view name) {
    int found = 0;
    for (const TProcessEntry& entry : processes.OwnDescendants())
        if (ProcessNameMatches(entry, name))
            found = entry.Pid;
    return found;
}

TEncoderControl::TEncoderControl(IProcessServices& processes, IEventPump& events,
                                 const TAppFunc& log, int giveUpMs, int askMs)
    : Processes(processes), Events(events), Log(log), GiveUpMs(giveUpMs), AskMs(askMs) {}

void TEncoderControl::StopEncoder(std::string_view encoderPath) {
    // The base name is what follows the last '/', e.g. "/opt/tools/enc" gives "enc"; asking comes
    // before killing so encoders get a chance to end by themselves.
    AskToEnd(TextAfterLast(encoderPath, '/'), "evc");
    KillAllNamed(TextAfterLast(encoderPath, '/'));
    KillAllNamed("evc");
}

void TEncoderControl::AskToEnd(std::string_view first, std::string_view second) {
    auto named = [&](const TProcessEntry& entry) {
        return ProcessNameMatches(entry, first) || ProcessFullNameMatches(entry, first) ||
               ProcessNameMatches(entry, second) || ProcessFullNameMatches(entry, second);
    };
    bool asked = false;
    for (std::string_view name : {first, second})
        for (const TProcessEntry& entry : Processes.OwnDescendants())
            if (ProcessNameMatches(entry, name) || ProcessFullNameMatches(entry, name))
                asked = Processes.Terminate(entry.Pid) || asked;
    // No process matched or every Terminate failed, so there is nothing to wait for.
    if (!asked)
        return;
    using Clock = std::chrono::steady_clock;
    // Polls every 20 ms until neither name is left or AskMs has passed, e.g. 2000 ms allows about
    // 100 polls.
    const auto bound = Clock::now() + std::chrono::milliseconds(AskMs);
    for (;;) {
        bool left = false;
        for (const TProcessEntry& entry : Processes.OwnDescendants())
            left = left || named(entry);
        if (!left || Clock::now() >= bound)
            return;
        // The windows stay alive while the encoders clean up.
        Events.Pause(20);
    }
}

void TEncoderControl::KillAllNamed(std::string_view name) {
    using Clock = std::chrono::steady_clock;
    const auto giveUp = Clock::now() + std::chrono::milliseconds(GiveUpMs);
    // Each round reads the table again, so a matching process started meanwhile is killed too; the
    // loop ends when the lookup returns 0.
    while (GetProcessIdByName(name) != 0) {
        // A process that survives SIGKILL (stuck in the kernel) must not hold the user
        // interface for ever.
        if (Clock::now() >= giveUp) {
            Log.WriteLog("Terminate process error.");
            return;
        }
        // The result is not checked here; the next lookup decides whether another round is needed.
        KillProcessByName(name);
        // The windows stay alive while the kill takes effect.
        Events.Pause(100);
    }
}

int TEncoderControl::GetProcessIdByName(std::string_view name) {
    int pid = IsProcessRunning(Processes, name);
    if (pid == 0)
        Log.WriteLog("Get Process id error.");
    return pid;
}

bool TEncoderControl::KillProcessByName(std::string_view name) {
    EnableDebugPrivilege();
    bool matched = false;
    bool lastKilled = false;
    for (const TProcessEntry& entry : Processes.OwnDescendants()) {
        if (ProcessNameMatches(entry, name) || ProcessFullNameMatches(entry, name)) {
            matched = true;
            lastKilled = Processes.Kill(entry.Pid);
        }
    }
    // Only the last kill's result counts: with three matches where the first two fail and the last
    // succeeds, this returns true.
    if (!matched || !lastKilled) {
        Log.WriteLog("Terminate process error.");
        return false;
    }
    return true;
}

bool TEncoderControl::EnableDebugPrivilege() {
    return SetTokenPrivilege(0, "SeDebugPrivilege", true);
}

// The parameters are unnamed because nothing reads them.
bool TEncoderControl::SetTokenPrivilege(int, std::string_view, bool) {
    return true;
}

} // namespace clavenor
