/*
 * Each command reads the product record when called and forwards it to the side library or the
 * desktop, ignoring results.
 */
#include "shell/ProductCommands.h"

namespace clavenor {

TProductCommands::TProductCommands(const TRecSoftInfo& info, IDesktopServices& desktop,
                                   ISideLibraries& libraries, std::function<TAboutHost()> aboutHost)
    : info_(info), desktop_(desktop), libraries_(libraries), aboutHost_(std::move(aboutHost)) {}

// Without an aboutHost callback a default host is passed.
void TProductCommands::ShowAbout() {
    (void)libraries_.ShowAboutForm(info_, aboutHost_ ? aboutHost_() : TAboutHost{});
}

void TProductCommands::OpenHomePage() {
    (void)desktop_.OpenWithDesktop(info_.HomePage);
}

void TProductCommands::SendSupportEmail() {
    (void)desktop_.OpenWithDesktop("mailto:" + info_.SupportEmail);
}

// Joined without a separator, so ProgramFolder must end in "/".
void TProductCommands::OpenHelp() {
    (void)desktop_.OpenWithDesktop(info_.ProgramFolder + kHelpFileName);
}

} // namespace clavenor
