#include "shell/UpdateCommand.h"

#include "foundation/IniFiles32.h"
#include "foundation/Spawn.h"

#include <exception>
#include <unistd.h>

namespace clavenor {

namespace {

constexpr const char* kUpdaterName = "AutoUpDate";

} // namespace

TUpdateCommand::TUpdateCommand(std::string programFolder, IProcessServices& processes)
    : ProgramFolder(std::move(programFolder)), Processes(processes) {}

std::string TUpdateCommand::UpdaterPath() const {
    const std::string own = ProgramFolder + kUpdaterName;
    if (::access(own.c_str(), X_OK) == 0)
        return own;
    return FindExecutable(kUpdaterName);
}

void TUpdateCommand::Execute() {
    // The settings are written first, so the updater reads the marks; a write that fails
    // must not keep the user's updater from starting, so its error is raised afterwards.
    std::exception_ptr writeError;
    const std::string settings = SettingsFileName();
    if (::access(settings.c_str(), F_OK) == 0) {
        try {
            TIniFile32 ini(settings);
            ini.WriteString("AutoUpdate", "UpdateModalUsr", "true");
            ini.WriteString("AutoUpdate", "UpdateTodayExeced", "false");
        } catch (...) {
            writeError = std::current_exception();
        }
    }

    // The updater is a program of its own: it outlives us, as it may have to replace us.
    if (const std::string updater = UpdaterPath(); !updater.empty())
        Processes.StartDetached({updater}, ProgramFolder);

    if (writeError)
        std::rethrow_exception(writeError);
}

} // namespace clavenor
