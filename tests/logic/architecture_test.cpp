// The floors of src/: a folder includes only folders on lower floors (and itself), logic
// never includes a window, and the encoder stands apart. The tree is read as it is on disk,
// so an include against the floors fails here before it turns into a folder cycle.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The floor of each top folder of src/; a folder may include folders on lower floors.
// Folders on the same floor do not include each other. Drawn in docs/ARCHITECTURE.md.
const std::map<std::string, int> kFloors = {
    {"foundation", 0}, {"platform", 1}, {"ports", 1}, {"sidelibs", 1},
    {"widgets", 2},    {"settings", 3}, {"core", 4},  {"sources", 5},
    {"engine", 5},     {"preview", 5},  {"shell", 6},
};

// What the encoder program may use besides itself: it is linked without the logic library.
const std::vector<std::string> kEncoderMayUse = {"foundation"};

struct TPlace {
    std::string Folder; // top folder under src/
    bool Ui = false;    // a window: under <folder>/ui/, or in widgets/
};

TPlace PlaceOf(const std::string& path) {
    const std::size_t slash = path.find('/');
    TPlace place{path.substr(0, slash), false};
    place.Ui = place.Folder == "widgets" || path.compare(slash + 1, 3, "ui/") == 0;
    return place;
}

// Why the file at from (relative to src/) must not include included; nothing when it may.
std::optional<std::string> Violation(const std::string& from, const std::string& included) {
    if (included.find('/') == std::string::npos)
        return std::nullopt; // a header beside the file, or a system header
    const TPlace source = PlaceOf(from);
    const TPlace target = PlaceOf(included);
    if (source.Folder == "encoder" || target.Folder == "encoder") {
        if (source.Folder == target.Folder)
            return std::nullopt;
        for (const std::string& allowed : kEncoderMayUse)
            if (source.Folder == "encoder" && target.Folder == allowed && !target.Ui)
                return std::nullopt;
        return "the encoder program stands apart from the desktop program";
    }
    if (source.Folder == "resources" || from.rfind("shell/app/", 0) == 0)
        return std::nullopt; // the executable's main and the skin tool use anything
    if (target.Ui && !source.Ui)
        return "logic must not include a window";
    if (source.Folder == target.Folder)
        return std::nullopt;
    const auto sourceFloor = kFloors.find(source.Folder);
    const auto targetFloor = kFloors.find(target.Folder);
    if (sourceFloor == kFloors.end() || targetFloor == kFloors.end())
        return "folder without a floor: add it to the floors";
    if (targetFloor->second >= sourceFloor->second)
        return target.Folder + " is not on a lower floor than " + source.Folder;
    return std::nullopt;
}

TEST(Architecture, TheFloorRulesTellAllowedFromForbiddenIncludes) {
    struct Case {
        const char* From;
        const char* Included;
        bool Allowed;
    };
    const Case cases[] = {
        {"core/CustomProc.h", "settings/Catalogue.h", true},
        {"core/CustomProc.h", "core/FileFunc.h", true},
        {"engine/JobPorts.h", "ports/Dialogs.h", true},
        {"shell/ui/MainForm.cpp", "engine/ui/ConvertingForm.h", true},
        {"sources/ui/SourceFileWiring.h", "widgets/CodeErrorForm.h", true},
        {"encoder/EncoderProgram.cpp", "foundation/ProgramFolder.h", true},
        {"shell/app/main.cpp", "shell/ui/ClavenorMain.h", true},
        {"core/CustomProc.h", "engine/JobPorts.h", false},             // up a floor
        {"engine/ConversionJob.h", "sources/SourceFileList.h", false}, // same floor
        {"sources/SourceFileList.h", "shell/OutputFolder.h", false},
        {"settings/UserSettings.cpp", "settings/ui/Options.h", false}, // logic -> window
        {"engine/ui/ConvertingForm.cpp", "shell/ui/MainForm.h", false},
        {"widgets/Skin.cpp", "sources/SourceFilePorts.h", false},
        {"ports/Dialogs.h", "platform/DesktopServices.h", false},
        {"encoder/EncoderProgram.cpp", "platform/ProcessServices.h", false},
        {"core/CommonLib.h", "encoder/EncoderOptions.h", false},
        {"shell/Shortcuts.h", "newfolder/Thing.h", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.From) + " -> " + c.Included);
        EXPECT_EQ(!Violation(c.From, c.Included).has_value(), c.Allowed);
    }
}

TEST(Architecture, NoIncludeInTheSourceTreeGoesAgainstTheFloors) {
    const fs::path src = CLAVENOR_SOURCE_DIR;
    ASSERT_TRUE(fs::is_directory(src / "core")) << src;
    const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp"))
            continue;
        ++files;
        const std::string from = fs::relative(entry.path(), src).generic_string();
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch match;
            if (!std::regex_search(line, match, include))
                continue;
            if (const auto why = Violation(from, match[1].str()))
                ADD_FAILURE() << from << ":" << number << " includes " << match[1].str() << ": "
                              << *why;
        }
    }
    EXPECT_GT(files, 50);
}

} // namespace
