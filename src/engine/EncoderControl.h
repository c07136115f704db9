#pragma once
// Stopping encoders by name: the operations behind the progress window's stop commands.
// Only this program's own descendants are looked up and killed.

#include "platform/ProcessServices.h"
#include "ports/EventLoop.h"

#include <string>
#include <string_view>

namespace clavenor {

class TAppFunc; // foundation/Log.h

// The id of a running descendant whose name is name (see ProcessNameMatches), the last one
// in the table; 0 when there is none.
int IsProcessRunning(const IProcessServices& processes, std::string_view name);

class TEncoderControl {
public:
    // giveUpMs: how long one round of StopEncoder keeps trying (5 s in the program);
    // askMs: how long the encoders asked to end are given before they are killed (2 s).
    TEncoderControl(IProcessServices& processes, IEventPump& events, const TAppFunc& log,
                    int giveUpMs = 5000, int askMs = 2000);

    // Asks every encoder named like the base name of encoderPath, then every "evc", to end
    // (SIGTERM: an encoder then ends its ffmpeg and removes its temporary files) and waits
    // up to askMs for them; then kills every one left of the first name, then of "evc".
    // Each of the two killing rounds gives up after 5 s, logging "Terminate process error.".
    void StopEncoder(std::string_view encoderPath);
    // As IsProcessRunning; logs "Get Process id error." when there is none.
    int GetProcessIdByName(std::string_view name);
    // Kills every descendant whose name or whole executable name is name. False (logging
    // "Terminate process error.") when none matched or the last kill failed.
    bool KillProcessByName(std::string_view name);
    // Linux has no token privileges: these succeed without effect.
    bool EnableDebugPrivilege();
    bool SetTokenPrivilege(int token, std::string_view privilege, bool enable);

private:
    void KillAllNamed(std::string_view name);
    void AskToEnd(std::string_view first, std::string_view second);

    IProcessServices& Processes;
    IEventPump& Events;
    const TAppFunc& Log;
    int GiveUpMs;
    int AskMs;
};

} // namespace clavenor
