#pragma once
// The update command (actUpdateExecute): marks the updater's settings for a run the user
// asked for and starts the updater. Nothing in the window starts it by itself (its button is
// never shown and no key or timer is bound to it).

#include "platform/ProcessServices.h"

#include <string>
#include <vector>

namespace clavenor {

class TUpdateCommand {
public:
    // programFolder ends in "/". processes is not owned and outlives the command.
    TUpdateCommand(std::string programFolder, IProcessServices& processes);

    // 1. When <programFolder>UpDateSettings.ini exists, sets UpdateModalUsr=true and
    //    UpdateTodayExeced=false in its section "AutoUpdate"; every other line keeps its
    //    place and text, every line ends with CR LF. A missing file is not created.
    // 2. Starts AutoUpDate (the program folder's, else the first on PATH) in the program
    //    folder as a program of its own, which outlives Clavenor; when it cannot be started
    //    nothing is reported.
    // A settings file that cannot be read or written throws std::runtime_error naming it,
    // after the updater was started.
    void Execute();

    // The updater's settings file and the updater looked up in the program folder.
    std::string SettingsFileName() const { return ProgramFolder + "UpDateSettings.ini"; }
    std::string UpdaterPath() const;

private:
    std::string ProgramFolder;
    IProcessServices& Processes;
};

} // namespace clavenor
