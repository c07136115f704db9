#pragma once
// The main window's product commands: the about box (Form.so), the home page, the support
// e-mail and the help page, from the product information loaded at start-up. Addresses and
// the help page open with the desktop's default handler; what it makes of them is not
// examined. The preview's commands are not these: they do nothing here.

#include "platform/DesktopServices.h"
#include "shell/MainFormCommands.h"
#include "sidelibs/RecSoftInfo.h"
#include "sidelibs/SideLibraries.h"

#include <functional>

namespace clavenor {

// The help page beside the executable.
inline constexpr const char* kHelpFileName = "Help.html";

class TProductCommands : public TNoMainFormCommands {
public:
    // info is the start-up's record, read at each command (it is filled after the commands
    // are made); aboutHost() says where the about box belongs at the moment it is shown.
    // None of the references is owned; all outlive the commands.
    TProductCommands(const TRecSoftInfo& info, IDesktopServices& desktop, ISideLibraries& libraries,
                     std::function<TAboutHost()> aboutHost);

    // Form.so's about box with the record; nothing happens when Form.so cannot be used.
    void ShowAbout() override;
    // The home page.
    void OpenHomePage() override;
    // "mailto:" followed by the support address.
    void SendSupportEmail() override;
    // Help.html in the program folder.
    void OpenHelp() override;

private:
    const TRecSoftInfo& info_;
    IDesktopServices& desktop_;
    ISideLibraries& libraries_;
    std::function<TAboutHost()> aboutHost_;
};

} // namespace clavenor
