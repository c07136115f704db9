// The side libraries through dlopen: the real Res.so and Form.so of the build serve what the
// program needs and are released after each use; libraries that are missing, no shared
// libraries, lack their functions or serve over-long texts count as unusable or are cut, and
// never crash the program.

#include "sidelibs/SideLibraries.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace clavenor;
using namespace clavenor_test;

namespace {

const std::string kBuiltProgram = CLAVENOR_BUILT_PROGRAM_DIR;
const std::string kTestLibraries = CLAVENOR_TEST_SIDELIBS_DIR;

// Whether the file at path is mapped into this process now.
bool IsMapped(const std::string& path) {
    const std::string canonical = fs::canonical(path).string();
    return ReadWholeFile("/proc/self/maps").find(canonical) != std::string::npos;
}

// A program folder of its own holding the given files under the given names.
struct TProgramFolder {
    TempFolder Folder;
    void Copy(const std::string& from, const char* name) const {
        fs::copy_file(from, Folder.Path() + name, fs::copy_options::overwrite_existing);
    }
    void Write(const char* name, const std::string& content) const {
        WriteWholeFile(Folder.Path() + name, content);
    }
};

} // namespace

TEST(SideLibraries, TheBuiltResServesTheProductTextsAndTheSplashPicture) {
    TSideLibraries libraries(kBuiltProgram);
    EXPECT_TRUE(libraries.IsUsable(TSideLibraryKind::Res));
    const TResStrings strings = libraries.ReadResStrings();
    EXPECT_EQ(strings[1], "Clavenor");
    // Entry 3 is the build's version; entry 6 is not served.
    const std::string fileVersion = CLAVENOR_FILE_VERSION;
    EXPECT_EQ(strings[3], fileVersion.substr(0, fileVersion.find('.', fileVersion.find('.') + 1)));
    EXPECT_FALSE(strings[6].has_value());
    for (int id : {0, 2, 4, 5, 7}) {
        ASSERT_TRUE(strings[static_cast<std::size_t>(id)].has_value()) << id;
        EXPECT_FALSE(strings[static_cast<std::size_t>(id)]->empty()) << id;
    }
    EXPECT_EQ(strings[4]->rfind("https://", 0), 0u);
    EXPECT_NE(strings[5]->find('@'), std::string::npos);

    // A whole JPEG: start and end of image markers.
    const std::vector<unsigned char> picture = libraries.ReadSplashPicture();
    ASSERT_GT(picture.size(), 4u);
    EXPECT_EQ(picture[0], 0xFF);
    EXPECT_EQ(picture[1], 0xD8);
    EXPECT_EQ(picture[picture.size() - 2], 0xFF);
    EXPECT_EQ(picture[picture.size() - 1], 0xD9);
}

TEST(SideLibraries, TheBuiltFormExportsTheAboutBox) {
    TSideLibraries libraries(kBuiltProgram);
    EXPECT_TRUE(libraries.IsUsable(TSideLibraryKind::Form));
    // Without the program's application object the box shows nothing, but the call is made.
    EXPECT_TRUE(libraries.ShowAboutForm(TRecSoftInfo{}, TAboutHost{}));
}

TEST(SideLibraries, EachUseLoadsTheLibraryAndReleasesIt) {
    TProgramFolder program;
    program.Copy(kBuiltProgram + "Res.so", "Res.so");
    TSideLibraries libraries(program.Folder.Path());
    const std::string res = program.Folder.Path() + "Res.so";
    ASSERT_FALSE(IsMapped(res));
    EXPECT_TRUE(libraries.IsUsable(TSideLibraryKind::Res));
    EXPECT_FALSE(IsMapped(res));
    EXPECT_EQ(libraries.ReadResStrings()[1], "Clavenor");
    EXPECT_FALSE(IsMapped(res));
    EXPECT_FALSE(libraries.ReadSplashPicture().empty());
    EXPECT_FALSE(IsMapped(res));
    // The copied texts outlive the library.
    const TResStrings strings = libraries.ReadResStrings();
    EXPECT_FALSE(IsMapped(res));
    EXPECT_EQ(strings[1], "Clavenor");
}

TEST(SideLibraries, TheLibrariesAreLookedUpInTheProgramFolderNotTheCurrentFolder) {
    TProgramFolder empty;
    TProgramFolder elsewhere;
    elsewhere.Copy(kBuiltProgram + "Res.so", "Res.so");
    elsewhere.Copy(kBuiltProgram + "Form.so", "Form.so");
    const fs::path before = fs::current_path();
    fs::current_path(elsewhere.Folder.Path());
    TSideLibraries inEmpty(empty.Folder.Path());
    TSideLibraries inElsewhere(elsewhere.Folder.Path());
    TempFolder third;
    fs::current_path(third.Path());
    const bool emptyRes = inEmpty.IsUsable(TSideLibraryKind::Res);
    const bool emptyForm = inEmpty.IsUsable(TSideLibraryKind::Form);
    const bool elsewhereRes = inElsewhere.IsUsable(TSideLibraryKind::Res);
    const bool elsewhereForm = inElsewhere.IsUsable(TSideLibraryKind::Form);
    fs::current_path(before);
    EXPECT_FALSE(emptyRes);
    EXPECT_FALSE(emptyForm);
    EXPECT_TRUE(elsewhereRes);
    EXPECT_TRUE(elsewhereForm);
}

TEST(SideLibraries, ABadLibraryIsUnusableAndGivesNothing) {
    const std::string realRes = ReadWholeFile(kBuiltProgram + "Res.so");
    struct Case {
        const char* What;
        std::function<void(const TProgramFolder&, const char* name)> Make;
    };
    const Case cases[] = {
        {"missing", [](const TProgramFolder&, const char*) {}},
        {"a folder", [](const TProgramFolder& p,
                        const char* name) { fs::create_directory(p.Folder.Path() + name); }},
        {"empty", [](const TProgramFolder& p, const char* name) { p.Write(name, ""); }},
        {"a text file",
         [](const TProgramFolder& p, const char* name) { p.Write(name, "not a library\n"); }},
        {"a truncated library",
         [&realRes](const TProgramFolder& p, const char* name) {
             p.Write(name, realRes.substr(0, 700));
         }},
        {"a library without the functions",
         [](const TProgramFolder& p, const char* name) {
             p.Copy(kTestLibraries + "NoSymbols.so", name);
         }},
        {"the other side library",
         [](const TProgramFolder& p, const char* name) {
             p.Copy(kBuiltProgram + (std::string(name) == "Res.so" ? "Form.so" : "Res.so"), name);
         }},
    };
    for (const Case& c : cases) {
        TProgramFolder program;
        c.Make(program, "Res.so");
        c.Make(program, "Form.so");
        TSideLibraries libraries(program.Folder.Path());
        EXPECT_FALSE(libraries.IsUsable(TSideLibraryKind::Res)) << c.What;
        EXPECT_FALSE(libraries.IsUsable(TSideLibraryKind::Form)) << c.What;
        for (const auto& text : libraries.ReadResStrings())
            EXPECT_FALSE(text.has_value()) << c.What;
        EXPECT_TRUE(libraries.ReadSplashPicture().empty()) << c.What;
        EXPECT_FALSE(libraries.ShowAboutForm(TRecSoftInfo{}, TAboutHost{})) << c.What;
    }
}

TEST(SideLibraries, OverLongTextsAreCutAndMissingEntriesStayEmpty) {
    TProgramFolder program;
    program.Copy(kTestLibraries + "OddRes.so", "Res.so");
    TSideLibraries libraries(program.Folder.Path());
    EXPECT_TRUE(libraries.IsUsable(TSideLibraryKind::Res));
    const TResStrings strings = libraries.ReadResStrings();
    EXPECT_EQ(strings[0], std::string(253, 'x'));
    EXPECT_EQ(strings[1], "Odd Product");
    // The cut falls inside "é": the character goes, never half of it.
    EXPECT_EQ(strings[2], std::string(252, 'a'));
    EXPECT_FALSE(strings[5].has_value());
    EXPECT_EQ(strings[7], "  kept as it is  "); // taken as it is, blanks included
    // What it serves as its picture is handed over as it is; the splash decides.
    EXPECT_EQ(libraries.ReadSplashPicture().size(), 10u);
}

TEST(CutResString, KeepsAtMost253BytesAndWholeCharacters) {
    struct Case {
        std::string Text;
        std::string Kept;
    };
    const std::string a252(252, 'a');
    const std::string a251(251, 'a');
    const std::string a250(250, 'a');
    const Case cases[] = {
        {"", ""},
        {"Clavenor", "Clavenor"},
        {std::string(253, 'b'), std::string(253, 'b')},
        {std::string(254, 'b'), std::string(253, 'b')},
        {std::string(5000, 'b'), std::string(253, 'b')},
        // A two-byte character that ends at the limit stays; one across it goes.
        {a251 + "\xC3\xA9" + "z", a251 + "\xC3\xA9"},
        {a252 + "\xC3\xA9", a252},
        // Three- and four-byte characters across the limit.
        {a251 + "\xE2\x82\xAC", a251},
        {a250 + "\xE2\x82\xAC" + "z", a250 + "\xE2\x82\xAC"},
        {a250 + "\xF0\x9F\x8E\xAC", a250},
        {a252 + "\xF0\x9F\x8E\xAC", a252},
        // Bytes that are no UTF-8 are kept as they are.
        {std::string(252, '\xFF') + "\xFE\xFD", std::string(252, '\xFF') + "\xFE"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CutResString(c.Text.c_str()), c.Kept) << c.Text.size();
    EXPECT_EQ(CutResString(nullptr), "");
}

TEST(CutResString, NeverReadsPastTheBytesItKeepsAndOneMore) {
    // 254 bytes and no terminating zero: the text is read as far as that and no further
    // (under the address sanitizer a longer read fails the test).
    std::vector<char> unterminated(254, 'q');
    EXPECT_EQ(CutResString(unterminated.data()), std::string(253, 'q'));
}
