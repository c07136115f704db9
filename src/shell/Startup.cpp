/*
 * Runs the start-up checks and loads the product record: each unusable side library is reported
 * and flags the end, then Res.so's strings and the executable's version fill the record used for
 * the caption.
 */
#include "shell/Startup.h"

#include "shell/FileVersion.h"

namespace clavenor {

std::string MissingSideLibraryMessage(const std::string& fileName) {
    return "'" + fileName + "' is not found. Please reinstall this program.";
}

void ShowAppMessage(IMessageBoxPort& messages, const std::string& text) {
    messages.ShowMessageBox(text, TMessageKind::Information);
}

TStartup::TStartup(std::string programFolder, std::string executablePath, TStartupPorts ports)
    : programFolder_(std::move(programFolder)), executablePath_(std::move(executablePath)),
      ports_(ports) {}

void TStartup::RunStartup(const std::function<void(const std::string& caption)>& setCaption) {
    CheckSideLibraries();
    ports_.Events.ProcessPendingEvents();
    LoadProductInfo();
    recSoftInfo_.ProgramFolder = programFolder_;
    // A null callback skips the caption; the record is still filled.
    if (setCaption)
        setCaption(Caption());
}

void TStartup::CheckSideLibraries() {
    for (TSideLibraryKind kind : {TSideLibraryKind::Form, TSideLibraryKind::Res}) {
        if (!ports_.Libraries.IsUsable(kind)) {
            ShowAppMessage(ports_.Messages, MissingSideLibraryMessage(SideLibraryFileName(kind)));
            // No break: both libraries are checked and each unusable one gets its own box.
            endRequested_ = true;
        }
    }
}

void TStartup::LoadProductInfo() {
    const TResStrings strings = ports_.Libraries.ReadResStrings();
    const auto entry = [&strings](int id) {
        return strings[static_cast<std::size_t>(id)].value_or("");
    };
    // Entries 3 and 6 are skipped; the version comes from the executable.
    recSoftInfo_.InfoText0 = entry(0);
    recSoftInfo_.ProductName = entry(1);
    recSoftInfo_.InfoText2 = entry(2);
    recSoftInfo_.ProductVersion = GetFileVersionText(executablePath_);
    recSoftInfo_.HomePage = entry(4);
    recSoftInfo_.SupportEmail = entry(5);
    recSoftInfo_.InfoText7 = entry(7);
}

std::string TStartup::Caption() const {
    return recSoftInfo_.ProductName + " " + recSoftInfo_.ProductVersion;
}

} // namespace clavenor
