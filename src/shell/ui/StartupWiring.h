#pragma once
// The start-up as the program wires it: the side libraries of the program folder, the
// start-up sequence with RecSoftInfo, the product commands (about, home page, e-mail, help)
// and the main window's splash. Made before the main window, since the window's commands are
// these; attached to the window once it exists.

#include "shell/ProductCommands.h"
#include "shell/Startup.h"
#include "sidelibs/SideLibraries.h"

#include <functional>
#include <string>

namespace clavenor {

class TFrmMainForm;

class TStartupWiring {
public:
    // programFolder ends in "/"; executablePath gives the version ("/proc/self/exe" in the
    // program). messages shows the start-up's messages, desktop opens the addresses and the
    // help page, events serves the start-up's pass of pending events. endAfterStartup asks
    // the program to end once control is back in the event loop. None is owned; all outlive
    // the wiring.
    TStartupWiring(std::string programFolder, std::string executablePath, IMessageBoxPort& messages,
                   IDesktopServices& desktop, IEventPump& events,
                   std::function<void()> endAfterStartup);

    // The product commands for the main window's wiring (the preview's commands do nothing).
    IMainFormCommands& Commands() { return Commands_; }

    // Gives mainForm its splash: the start-up runs inside it and sets the window's caption
    // (and with it lblTitle); the about box belongs to the window.
    void Attach(TFrmMainForm& mainForm);

    TStartup& Startup() { return Startup_; }
    ISideLibraries& Libraries() { return Libraries_; }

private:
    TSideLibraries Libraries_;
    TStartup Startup_;
    TProductCommands Commands_;
    std::function<void()> EndAfterStartup;
    TFrmMainForm* MainForm = nullptr;
};

} // namespace clavenor
