// Choosing the output folder: the folder browser's choice is taken only when it is a folder
// that the program can write into, the warnings say why not, and nothing on disk changes but
// the kept folder being created when it is missing.

#include "shell/OutputFolder.h"

#include "support/PortFakes.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace clavenor;
using namespace clavenor_test;

namespace {

// Every folder ("name/") and file ("name=content") under root, by relative path.
std::set<std::string> Tree(const std::string& root) {
    std::set<std::string> tree;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        const std::string relative = entry.path().lexically_relative(root).string();
        tree.insert(entry.is_directory() ? relative + "/"
                                         : relative + "=" + ReadWholeFile(entry.path()));
    }
    return tree;
}

// What the user may pick from: a writable folder, the current one, a read-only one, one that
// holds the user's own "test" folder, one that holds a file named "test", and a plain file.
void MakeFolders(const std::string& work) {
    fs::create_directories(work + "videos");
    fs::create_directories(work + "kept");
    fs::create_directories(work + "readonly");
    ::chmod((work + "readonly").c_str(), 0555);
    fs::create_directories(work + "own/test");
    fs::create_directories(work + "withfile");
    WriteWholeFile(work + "withfile/test", "precious");
    WriteWholeFile(work + "afile", "not a folder");
}

// A path of the table: "" stays "", an absolute path stays, others lie in the work folder.
std::string Place(const std::string& work, const std::string& path) {
    return path.empty() || path.front() == '/' ? path : work + path;
}

struct TCase {
    const char* Name;
    std::optional<std::string> Choice; // nullopt: the user cancels the browser
    std::string Current;               // the output folder before
    bool TakesChoice;                  // otherwise the current folder stays
    const char* Warning;               // "" for none
    std::vector<std::string> Created;  // folders that must appear, relative to the work folder
};

TEST(SelectOutputFolder, TakesOnlyAWritableFolderWarnsWhyNotAndChangesNothingElse) {
    // Permissions do not stop root; /proc refuses new folders to everyone.
    const std::string readOnly = ::geteuid() == 0 ? "/proc" : "readonly";
    const TCase cases[] = {
        {"a writable folder", "videos", "kept", true, "", {}},
        {"with a trailing slash", "videos/", "kept", true, "", {}},
        {"read-only", readOnly, "kept", false, "This is a read-only path.", {}},
        {"the user's own test folder", "own", "kept", true, "", {}},
        {"a file named test in it", "withfile", "kept", false, "This is a read-only path.", {}},
        {"not there", "gone/away", "kept", false, "The path is invalid.", {}},
        {"a file", "afile", "kept", false, "The path is invalid.", {}},
        {"nothing", "", "kept", false, "The path is invalid.", {}},
        {"cancelled", std::nullopt, "kept", false, "", {}},
        {"cancelled, kept folder missing",
         std::nullopt,
         "not/yet/there",
         false,
         "",
         {"not/", "not/yet/", "not/yet/there/"}},
        {"refused, kept folder missing",
         "gone",
         "not/yet/there",
         false,
         "The path is invalid.",
         {"not/", "not/yet/", "not/yet/there/"}},
        {"cancelled, no folder yet", std::nullopt, "", false, "", {}},
        {"cancelled, kept folder is a file", std::nullopt, "afile", false, "", {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TempFolder folder;
        const std::string work = folder.Path();
        MakeFolders(work);
        std::set<std::string> expectedTree = Tree(work);
        expectedTree.insert(c.Created.begin(), c.Created.end());

        TScriptedFolderBrowser browser;
        if (c.Choice)
            browser.Choice = Place(work, *c.Choice);
        TRecordingMessageBox messages;
        const std::string current = Place(work, c.Current);

        const std::string result = SelectOutputFolder(current, browser, messages);

        EXPECT_EQ(result, c.TakesChoice ? Place(work, *c.Choice) : current);
        EXPECT_EQ(browser.Prompts, std::vector<std::string>{"Please select output folder:"});
        if (*c.Warning) {
            ASSERT_EQ(messages.Shown.size(), 1u);
            EXPECT_EQ(messages.Shown[0].first, c.Warning);
            EXPECT_EQ(messages.Shown[0].second, TMessageKind::Warning);
        } else {
            EXPECT_TRUE(messages.Shown.empty()) << messages.Shown[0].first;
        }
        // No probe left behind, the user's "test" folder and file untouched, nothing made
        // where the choice was refused.
        EXPECT_EQ(Tree(work), expectedTree);
        ::chmod((work + "readonly").c_str(), 0755);
    }
}

} // namespace
