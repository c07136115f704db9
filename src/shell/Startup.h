#pragma once
// The start-up sequence that runs inside the splash, and the product information it loads:
// the check of the side libraries, RecSoftInfo from Res.so and the executable's version
// record, and the main window's caption. Runs on the UI thread.
//
// The side libraries are looked up in the program folder, whatever the current folder of the
// process is: a start from a desktop menu or another folder finds them as a start from the
// program folder does.

#include "ports/Dialogs.h"
#include "ports/EventLoop.h"
#include "sidelibs/RecSoftInfo.h"
#include "sidelibs/SideLibraries.h"

#include <functional>
#include <string>

namespace clavenor {

// "'Form.so' is not found. Please reinstall this program." for "Form.so".
std::string MissingSideLibraryMessage(const std::string& fileName);

// A message of the start-up: the information icon, OK, the application title as caption.
// Returns when the user has closed it.
void ShowAppMessage(IMessageBoxPort& messages, const std::string& text);

// The collaborators of the start-up; none is owned, all outlive it.
struct TStartupPorts {
    ISideLibraries& Libraries;
    IMessageBoxPort& Messages;
    IEventPump& Events; // one pass of pending events between the check and the loading
};

class TStartup {
public:
    // programFolder ends in "/"; executablePath is the running executable (its version
    // record gives ProductVersion).
    TStartup(std::string programFolder, std::string executablePath, TStartupPorts ports);

    // The sequence: CheckSideLibraries, one pass of pending events, LoadProductInfo, the
    // program folder into the record, then setCaption(Caption()).
    void RunStartup(const std::function<void(const std::string& caption)>& setCaption);

    // For Form.so and then Res.so: a library that is missing, is not a shared library or
    // lacks its functions gets MissingSideLibraryMessage, and the program is asked to end
    // after the start-up (EndRequested). Both are checked, and the start-up goes on.
    void CheckSideLibraries();

    // Fills RecSoftInfo from Res.so's strings 0, 1, 2, 4, 5 and 7 (a missing entry gives an
    // empty text) and ProductVersion from the executable.
    void LoadProductInfo();

    // The product name, one blank and the version.
    std::string Caption() const;

    bool EndRequested() const { return endRequested_; }
    const TRecSoftInfo& RecSoftInfo() const { return recSoftInfo_; }
    const std::string& ExecutablePath() const { return executablePath_; }

private:
    std::string programFolder_;
    std::string executablePath_;
    TStartupPorts ports_;
    TRecSoftInfo recSoftInfo_;
    bool endRequested_ = false;
};

} // namespace clavenor
