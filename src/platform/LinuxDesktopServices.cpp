/*
 * Starts desktop helpers found along PATH as detached children. OpenWithDesktop hands the target
 * to xdg-open, and PowerOff asks systemctl to power off; each returns false when the program is
 * missing or fails to start.
 */
#include "platform/LinuxDesktopServices.h"

#include "foundation/Spawn.h"

namespace clavenor {

namespace {

bool StartDetached(const std::string& program, std::vector<std::string> arguments) {
    std::string path = FindExecutable(program);
    if (path.empty())
        return false;
    TSpawnRequest request;
    request.Arguments = std::move(arguments);
    // The resolved full path goes first, because SpawnChild executes Arguments[0] without any
    // search.
    request.Arguments.insert(request.Arguments.begin(), path);
    request.Detached = true;
    return static_cast<bool>(SpawnChild(request));
}

} // namespace

bool TLinuxDesktopServices::OpenWithDesktop(const std::string& target) {
    return StartDetached("xdg-open", {target});
}

bool TLinuxDesktopServices::PowerOff() {
    return StartDetached("systemctl", {"poweroff"});
}

} // namespace clavenor
