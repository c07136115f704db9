// The executable's version record: embedded by the build, read back from the ELF file, and
// the first two numbers as the caption's version. Damaged or foreign files give no version
// and never crash.

#include "shell/FileVersion.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using namespace clavenor;
using namespace clavenor_test;

namespace {

const std::string kProbe = CLAVENOR_VERSION_PROBE; // carries 2.10.3.0
const std::string kProbeRecord = "FileVersion=2.10.3.0";

// A copy of the probe whose record says version instead (at most as long as "2.10.3.0"; the
// rest of the record is zeros).
std::string ProbeWithVersion(const TempFolder& folder, const std::string& version) {
    std::string bytes = ReadWholeFile(kProbe);
    const std::size_t at = bytes.find(kProbeRecord);
    EXPECT_NE(at, std::string::npos);
    std::string record = "FileVersion=" + version;
    record.resize(kProbeRecord.size(), '\0');
    bytes.replace(at, record.size(), record);
    const std::string path = folder.Path() + "probe-" + std::to_string(version.size());
    WriteWholeFile(path, bytes);
    return path;
}

} // namespace

TEST(FileVersion, TheBuildEmbedsTheRecordAndItIsReadBack) {
    EXPECT_EQ(ReadFileVersion(kProbe), "2.10.3.0");
    EXPECT_EQ(GetFileVersionText(kProbe), "2.10");
    // The program itself carries the project's version.
    const std::string program = std::string(CLAVENOR_BUILT_PROGRAM_DIR) + "clavenor";
    EXPECT_EQ(ReadFileVersion(program), CLAVENOR_FILE_VERSION);
    const std::string version = CLAVENOR_FILE_VERSION;
    EXPECT_EQ(GetFileVersionText(program),
              version.substr(0, version.find('.', version.find('.') + 1)));
}

TEST(FileVersion, TheFirstTwoNumbersMakeTheVersionText) {
    TempFolder folder;
    struct Case {
        const char* Version;
        const char* Text;
    };
    const Case cases[] = {
        {"2.10.3.0", "2.10"}, {"1.9.0.0", "1.9"}, {"10.0", "10.0"},
        {"7", "7"},           {"3..4.5", "3.4"},  {"", ""},
    };
    for (const Case& c : cases) {
        const std::string path = ProbeWithVersion(folder, c.Version);
        EXPECT_EQ(ReadFileVersion(path), c.Version) << c.Version;
        EXPECT_EQ(GetFileVersionText(path), c.Text) << c.Version;
    }
}

TEST(FileVersion, StrippingKeepsTheRecord) {
    TempFolder folder;
    const std::string stripped = folder.Path() + "stripped";
    ASSERT_TRUE(RunQuietly({"strip", "-o", stripped, kProbe}));
    EXPECT_EQ(GetFileVersionText(stripped), "2.10");
    // Without section headers the note is found through the program headers.
    std::string bytes = ReadWholeFile(stripped);
    ASSERT_GT(bytes.size(), 64u);
    // e_shoff (8 bytes at 40) and e_shnum (2 bytes at 60) of a 64-bit ELF header.
    bytes.replace(40, 8, std::string(8, '\0'));
    bytes.replace(60, 2, std::string(2, '\0'));
    const std::string noSections = folder.Path() + "no-sections";
    WriteWholeFile(noSections, bytes);
    EXPECT_EQ(GetFileVersionText(noSections), "2.10");
}

TEST(FileVersion, FilesWithoutARecordGiveNoVersion) {
    TempFolder folder;
    const std::string probe = ReadWholeFile(kProbe);
    const std::size_t recordAt = probe.find("Clavenor");
    ASSERT_NE(recordAt, std::string::npos);
    const std::size_t noteAt = recordAt - 12; // the note header before the owner name
    struct Case {
        const char* What;
        std::string Content;
    };
    std::string hugeDescriptor = probe;
    hugeDescriptor.replace(noteAt + 4, 4, std::string("\xF0\xFF\xFF\x7F", 4));
    std::string hugeName = probe;
    hugeName.replace(noteAt, 4, std::string("\xFF\xFF\xFF\xFF", 4));
    std::string otherOwner = probe;
    otherOwner.replace(recordAt, 8, "Clavenoz");
    std::string bigEndian = probe;
    bigEndian[5] = 2; // EI_DATA
    std::string sectionsOutside = probe;
    sectionsOutside.replace(40, 8, std::string("\x00\x00\x00\x00\x00\x00\x00\x40", 8));
    const Case cases[] = {
        {"an empty file", ""},
        {"a text file", "FileVersion=2.10.3.0\n"},
        {"an ELF header only", probe.substr(0, 64)},
        {"a truncated program", probe.substr(0, probe.size() / 3)},
        {"a note longer than its section", hugeDescriptor},
        {"an owner name longer than the section", hugeName},
        {"another owner", otherOwner},
        {"the other byte order", bigEndian},
        {"section headers past the end", sectionsOutside},
    };
    for (const Case& c : cases) {
        const std::string path = folder.Path() + "case";
        WriteWholeFile(path, c.Content);
        EXPECT_EQ(ReadFileVersion(path), "") << c.What;
        EXPECT_EQ(GetFileVersionText(path), "") << c.What;
    }
    EXPECT_EQ(GetFileVersionText(folder.Path() + "missing"), "");
    EXPECT_EQ(GetFileVersionText(folder.Path()), "");    // a folder
    EXPECT_EQ(GetFileVersionText("/proc/self/exe"), ""); // the test program has no record
}
