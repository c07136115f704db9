/*
 * Tests TFileFunc's splitting of paths, its folder listing and its choice of free output names,
 * all inside temporary folders. Touch creates empty files, and folders where needed, to set up
 * what a folder holds. MakeUniqueFileName is called on one TFileFunc object in turn. Each answer
 * is created before the next question, so later answers must step past earlier ones, and
 * NumberingOrigin reports the base name the numbers were added to.
 */
#include "core/FileFunc.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>

using namespace clavenor;
using clavenor_test::TempFolder;

namespace {

// Creates name (with its folders) inside dir.
void Touch(const TempFolder& dir, const std::string& name) {
    // dir.Path() ends in a separator, so plain concatenation gives the path; for "sub/inner.txt"
    // create_directories also makes "sub".
    std::filesystem::path full = dir.Path() + name;
    std::filesystem::create_directories(full.parent_path());
    clavenor_test::WriteWholeFile(full, "");
}

} // namespace

TEST(FileFunc, BaseNameExtensionAndFolder) {
    struct Case {
        const char* path;
        const char* base;
        const char* extension;
        const char* folder;
    };
    // The cases show that the extension starts at the last dot of the last component. A dot in a
    // folder name never counts, a trailing dot is an extension of its own, and the folder keeps
    // its trailing slash or is empty for a bare name.
    const Case cases[] = {
        {"/in/clip.avi", "clip", ".avi", "/in/"},
        {"/in/clip.part1.avi", "clip.part1", ".avi", "/in/"},
        {"/in/noext", "noext", "", "/in/"},
        {"/in.d/noext", "noext", "", "/in.d/"},
        {"/in/a:b.avi", "a:b", ".avi", "/in/"}, // ":" is an ordinary character here
        {"/in/show.RM", "show", ".RM", "/in/"},
        {"/in/clip.", "clip", ".", "/in/"},
        {"clip.avi", "clip", ".avi", ""},
        {"/in/Ünï 映画.mkv", "Ünï 映画", ".mkv", "/in/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(TFileFunc::GetBaseName(c.path), c.base);
        EXPECT_EQ(TFileFunc::GetExtension(c.path), c.extension);
        EXPECT_EQ(TFileFunc::GetFolder(c.path), c.folder);
    }
}

TEST(FileFunc, ListingLeavesOutPlainSubfoldersOnly) {
    TempFolder dir;
    Touch(dir, "clip.mp4");
    Touch(dir, ".hidden");
    Touch(dir, "sub/inner.txt");
    // The link points at a folder, yet it is listed; only the real subfolder "sub" is left out,
    // while hidden files stay in.
    ASSERT_EQ(symlink((dir.Path() + "sub").c_str(), (dir.Path() + "link").c_str()), 0);
    std::vector<std::string> files = TFileFunc::ListFolderFiles(dir.Path());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{dir.Path() + ".hidden", dir.Path() + "clip.mp4",
                                               dir.Path() + "link"}));
    // A missing folder gives an empty list and no error.
    EXPECT_TRUE(TFileFunc::ListFolderFiles(dir.Path() + "missing/").empty());
}

// Each row: what the output folder holds, then the names asked for in turn (each answer is
// created before the next question, as an encoder run would), and the answers.
TEST(FileFunc, UniqueNamesCountUpWithoutRegardToCase) {
    struct Case {
        const char* what;
        std::vector<std::string> present;
        std::vector<std::string> asked;
        std::vector<std::string> answers;
    };
    // The cases show that a name is taken when any file, of any extension, has the same base name
    // ignoring case, and numbers go past the highest one taken ("clip_1.txt" gives "clip_2"). A
    // subfolder never takes a name, and a source that already ends in "_3" gets a new suffix
    // instead of a continued count.
    const Case cases[] = {
        {"free name", {"other.mp4"}, {"clip.mp4"}, {"clip.mp4"}},
        {"taken", {"clip.mp4"}, {"clip.mp4", "clip.mp4"}, {"clip_1.mp4", "clip_2.mp4"}},
        {"any extension counts", {"clip.mp4", "clip_1.txt"}, {"clip.mp4"}, {"clip_2.mp4"}},
        {"the source itself counts", {"clip.avi"}, {"clip.mp4"}, {"clip_1.mp4"}},
        {"upper case", {"CLIP.mp4"}, {"clip.mp4"}, {"clip_1.mp4"}},
        {"mixed case numbers", {"Clip.MP4", "CLIP_1.mp4"}, {"clip.mp4"}, {"clip_2.mp4"}},
        {"numbered source",
         {"take_3.avi"},
         {"take_3.mp4", "take_3.mp4"},
         {"take_3_1.mp4", "take_3_2.mp4"}},
        {"subfolder does not count", {"clip/x"}, {"clip.mp4"}, {"clip.mp4"}},
        {"no extension", {"clip"}, {"clip"}, {"clip_1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        for (const std::string& name : c.present)
            Touch(dir, name);
        // One object per case, since NumberingOrigin reports state kept from its last
        // MakeUniqueFileName call.
        TFileFunc fileFunc;
        for (std::size_t i = 0; i < c.asked.size(); ++i) {
            std::string answer = fileFunc.MakeUniqueFileName(dir.Path() + c.asked[i]);
            EXPECT_EQ(answer, dir.Path() + c.answers[i]);
            EXPECT_EQ(fileFunc.NumberingOrigin(), TFileFunc::GetBaseName(c.asked[i]));
            // Creating the answer before the next question means that the second "clip.mp4" must
            // become "clip_2", not "clip_1" again.
            Touch(dir, answer.substr(dir.Path().size()));
        }
    }
}
