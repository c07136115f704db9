/*
 * Tests TIniFile32, which reads its file into lines once when constructed, answers reads from
 * those lines and rewrites the whole file with CRLF ends on every change. Sections are found by
 * their whole bracket line without regard to case, and keys exactly after trimming. Only the first
 * section or key of a name is used. Writes go through a temporary file in the same folder and keep
 * the file's mode, its symbolic links and its hard links. A failed write leaves the old file and
 * no temporary behind, and its error names the path and the system error. Random contents and a
 * writer killed at random moments check that any state left on disk is whole.
 */
#include "foundation/IniFiles32.h"
#include "foundation/UniqueFd.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace clavenor;
using clavenor_test::ReadWholeFile;
using clavenor_test::TempFolder;
using clavenor_test::WriteWholeFile;
using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

namespace {

// Each test gets a fresh folder, and test.ini does not exist in it until a test writes it.
class IniFileTest : public ::testing::Test {
protected:
    TempFolder folder;
    const std::string file = folder.Path() + "test.ini";

    // The names of the entries in the folder (to see leftover temporary files).
    std::vector<std::string> FolderEntries() const {
        // The names are sorted so that the comparison does not depend on directory order; tests
        // use this to show that no temporary file is left.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.Path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// Every line, the last included, gets CRLF, which is what a write produces; an empty list gives
// "".
std::string Joined(const Lines& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// Tests need both the path and the system's error text in the message, so each is checked as a
// substring of what().
bool Mentions(const std::exception& e, const std::string& text) {
    return std::string(e.what()).find(text) != std::string::npos;
}

} // namespace

// The cases show CRLF as one end and a lone CR or LF each as one end ("\n\r" gives two empty
// lines). A final line without an end still counts, a trailing end adds no empty line, and NUL
// bytes stay inside lines.
TEST_F(IniFileTest, ReadsEveryKindOfLineEndAndWritesCrLf) {
    struct Case {
        std::string content;
        Lines lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"\r\n", {""}},
        {"\n\r", {"", ""}},
        {"a\r\r\nb\n\n", {"a", "", "b", ""}},
        {std::string("nul\0byte\n", 9), {std::string("nul\0byte", 8)}},
    };
    for (const Case& c : cases) {
        WriteWholeFile(file, c.content);
        TIniFile32 ini(file);
        EXPECT_EQ(ini.Lines(), c.lines) << "content: " << c.content;
        // Section "" does not exist, so the empty key writes only the section after an empty line;
        // the file is then rewritten whole in CRLF.
        ini.WriteString("", "", ""); // adds an empty line and "[]"
        Lines written = c.lines;
        written.insert(written.end(), {"", "[]"});
        EXPECT_EQ(ReadWholeFile(file), Joined(written));
    }
}

TEST_F(IniFileTest, AMissingFileReadsAsEmptyAndIsNotCreated) {
    TIniFile32 ini(file);
    Lines sections = {"stale"};
    // The vector is cleared even though nothing is found, so "stale" must be gone.
    ini.ReadSections(sections);
    EXPECT_TRUE(sections.empty());
    EXPECT_EQ(ini.ReadString("USRInfo", "OutDir", "def"), "def");
    EXPECT_EQ(ini.ReadInteger("USRInfo", "OutDir", 9), 9);
    // Erasing a section that is not there writes nothing, so the missing file is never created.
    ini.EraseSection("USRInfo");
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(IniFileTest, LooksUpSectionsByWholeLineAndKeysExactly) {
    WriteWholeFile(file, "top=before any section\r\n"
                         "[USRInfo]\r\n"
                         "OutDir=\r\n"
                         "Path = D:\\Video \r\n"
                         "outdir2=x\r\n"
                         "dup=first\r\n"
                         "dup=second\r\n"
                         "   \t\r\n"
                         "after blank=still in section\r\n"
                         ";comment=semi\r\n"
                         "#hash=h\r\n"
                         "noequals\r\n"
                         "eq=a=b\r\n"
                         "[ Spaced ]\r\n"
                         "k=spaced\r\n"
                         " [Indented]\r\n"
                         "k=indented\r\n"
                         "[Other]\r\n"
                         "k=other\r\n"
                         "[usrinfo]\r\n"
                         "later=only in the second\r\n");
    // The file's keys are trimmed before comparison, but the given key is not. Lines starting with
    // ";" or "#" are ordinary keys, and a line without "=" is no key at all.
    TIniFile32 ini(file);
    struct Case {
        std::string section, key, expected;
    };
    const Case cases[] = {
        {"USRInfo", "OutDir", "def"}, // an empty value reads as the default
        {"USRInfo", "Path", "D:\\Video"},
        {"usrinfo", "Path", "D:\\Video"}, // sections ignore case
        {"USRINFO", "Path", "D:\\Video"},
        {"USRInfo", "path", "def"},  // keys do not
        {"USRInfo", "Path ", "def"}, // the given key is not trimmed
        {"USRInfo", "outdir", "def"},
        {"USRInfo", "dup", "first"},
        {"USRInfo", "after blank", "still in section"},
        {"USRInfo", ";comment", "semi"},
        {"USRInfo", "#hash", "h"},
        {"USRInfo", "noequals", "def"},
        {"USRInfo", "eq", "a=b"},
        {"USRInfo", "", "def"},
        {"USRInfo", "later", "def"}, // only the first section of a name is searched
        {"USRInfo", "k", "def"},
        {"Spaced", "k", "def"},
        {" Spaced ", "k", "spaced"},
        {"Indented", "k", "def"},
        {"Other", "k", "other"},
        {"", "top", "def"}, // lines before the first section are never read
        {"Missing", "k", "def"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.ReadString(c.section, c.key, "def"), c.expected)
            << "[" << c.section << "] " << c.key;

    // ReadSections trims the names and keeps duplicates in file order. It therefore lists "Spaced"
    // and "Indented", although ReadString finds the first only as " Spaced " and the second, "
    // [Indented]", not at all.
    Lines sections;
    ini.ReadSections(sections);
    EXPECT_EQ(sections, (Lines{"USRInfo", "Spaced", "Indented", "Other", "usrinfo"}));
}

// The cases show these rules: hexadecimal takes "0x", "0X" or "$", and blanks around the value are
// trimmed. A sign comes only before decimal digits, and any trailing text gives the default.
// Values outside the 32-bit range also give the default, and "$80000000" is not wrapped to a
// negative number.
TEST_F(IniFileTest, ReadIntegerTakesDecimalAndHexadecimalWithin32Bits) {
    struct Case {
        std::string value;
        int expected;
    };
    const Case cases[] = {
        {"0x1F", 31},
        {"0X1f", 31},
        {"$1F", 31},
        {"-7", -7},
        {"+7", 7},
        {" 42 ", 42},
        {"007", 7},
        {"12abc", -99},
        {"1.5", -99},
        {"", -99},
        {"0x", -99},
        {"$", -99},
        {"-", -99},
        {"-$1", -99},
        {"0x-1", -99},
        {"abc", -99},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", -99},
        {"-2147483649", -99},
        {"$7FFFFFFF", INT_MAX},
        {"$80000000", -99},
        {"99999999999999999999", -99},
    };
    // One key per case, k0, k1 and so on, in one section, so that the index ties each value to its
    // expectation.
    std::string content = "[N]\r\n";
    for (std::size_t i = 0; i < std::size(cases); ++i)
        content += "k" + std::to_string(i) + "=" + cases[i].value + "\r\n";
    WriteWholeFile(file, content);
    TIniFile32 ini(file);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(ini.ReadInteger("N", "k" + std::to_string(i), -99), cases[i].expected)
            << "value: " << cases[i].value;
    EXPECT_EQ(ini.ReadInteger("N", "missing", -99), -99);
}

TEST_F(IniFileTest, WritesPlaceKeysAndSectionsWhereTheyBelong) {
    // The shape written by the engine, with an empty line before each section header.
    const Lines twoSections = {"", "[A]", "k=v", "", "[B]", "x=y"};
    struct Case {
        const char* what;
        Lines before;
        std::function<void(TIniFile32&)> write;
        Lines after;
    };
    const Case cases[] = {
        {"new section in an empty file",
         {},
         [](TIniFile32& ini) { ini.WriteString("S", "k", "v"); },
         {"", "[S]", "k=v"}},
        {"two keys of the user settings",
         {},
         [](TIniFile32& ini) {
             // The first write creates the section after an empty line; the second adds its key at
             // the end of that last section.
             ini.WriteString("USRInfo", "OutDir", "C:\\");
             ini.WriteString("USRInfo", "SHUTDOWN", "0");
         },
         {"", "[USRInfo]", "OutDir=C:\\", "SHUTDOWN=0"}},
        {"new key in the first of two sections goes before the second",
         twoSections,
         [](TIniFile32& ini) { ini.WriteString("A", "n", "1"); },
         {"", "[A]", "k=v", "", "n=1", "[B]", "x=y"}},
        {"new key in the last section goes to the end",
         twoSections,
         [](TIniFile32& ini) { ini.WriteString("b", "n", "1"); },
         {"", "[A]", "k=v", "", "[B]", "x=y", "n=1"}},
        {"existing key is replaced in place, case of the section ignored",
         twoSections,
         [](TIniFile32& ini) { ini.WriteString("a", "k", "  w  "); },
         {"", "[A]", "k=  w  ", "", "[B]", "x=y"}},
        {"a duplicate key: the first is replaced",
         {"[S]", "d=1", "d=2"},
         [](TIniFile32& ini) { ini.WriteString("S", "d", "3"); },
         {"[S]", "d=3", "d=2"}},
        {"a duplicate section: the first is written",
         {"[S]", "a=1", "[S]", "b=2"},
         [](TIniFile32& ini) { ini.WriteString("S", "b", "3"); },
         {"[S]", "a=1", "b=3", "[S]", "b=2"}},
        {"a key with blanks around it is found and rewritten bare",
         {"[S]", " k = old "},
         [](TIniFile32& ini) { ini.WriteString("S", "k", "new"); },
         {"[S]", "k=new"}},
        {"empty key in a new section writes just the section",
         {"[S]"},
         [](TIniFile32& ini) { ini.WriteString("T", "", "ignored"); },
         {"[S]", "", "[T]"}},
        {"empty key in an existing section changes nothing",
         {"[S]", "", "k=v"},
         [](TIniFile32& ini) { ini.WriteString("S", "", "ignored"); },
         {"[S]", "", "k=v"}},
        {"integers are written in decimal",
         {},
         [](TIniFile32& ini) { ini.WriteInteger("count", "count", -5); },
         {"", "[count]", "count=-5"}},
    };
    // The setup uses LF ends, so any CRLF in the result shows that the whole file was rewritten.
    // The cases show that a new key goes right before the next section header, after any empty
    // line, and that a replaced value is stored untrimmed.
    for (const Case& c : cases) {
        // LF line ends show whether the file was rewritten.
        std::string content;
        for (const std::string& line : c.before)
            content += line + "\n";
        WriteWholeFile(file, content);
        TIniFile32 ini(file);
        c.write(ini);
        EXPECT_EQ(ini.Lines(), c.after) << c.what;
        EXPECT_EQ(ReadWholeFile(file), Joined(c.after)) << c.what;
    }
}

TEST_F(IniFileTest, EraseSectionRemovesItsLinesAndLeavesOneEmptyLine) {
    const Lines twoSections = {"", "[A]", "k=v", "", "[B]", "x=y"};
    struct Case {
        const char* what;
        Lines before;
        std::string section;
        Lines after;
        bool rewritten;
    };
    // The section's lines up to the next header are replaced by one empty line, or simply removed
    // when the section starts the file. A section that is not found leaves the LF content as it
    // was on disk.
    const Case cases[] = {
        {"the first of two engine-written sections",
         twoSections,
         "A",
         {"", "", "[B]", "x=y"},
         true},
        {"the last section", twoSections, "b", {"", "[A]", "k=v", "", ""}, true},
        {"a section on the first line", {"[A]", "k=v", "[B]", "x=y"}, "A", {"[B]", "x=y"}, true},
        {"only the first of two equal names",
         {"[S]", "a=1", "[S]", "b=2"},
         "S",
         {"[S]", "b=2"},
         true},
        {"a missing section", twoSections, "C", twoSections, false},
        {"a section that is only found with its blanks",
         {" [A]", "k=v"},
         "A",
         {" [A]", "k=v"},
         false},
    };
    for (const Case& c : cases) {
        std::string content;
        for (const std::string& line : c.before)
            content += line + "\n";
        WriteWholeFile(file, content);
        TIniFile32 ini(file);
        ini.EraseSection(c.section);
        EXPECT_EQ(ini.Lines(), c.after) << c.what;
        EXPECT_EQ(ReadWholeFile(file), c.rewritten ? Joined(c.after) : content) << c.what;
    }
}

TEST_F(IniFileTest, TextsThatWouldBreakTheFileAreRefusedAndChangeNothing) {
    struct Case {
        std::string section, key, value;
    };
    // Refused are CR or LF anywhere, and a key line whose trimmed text both starts with "[" and
    // ends with "]", because it would be read back as a section header. This holds for new
    // sections too.
    const Case cases[] = {
        {"S", "k", "two\nlines"}, {"S", "k", "cr\r"}, {"S", "k\n[X]", "v"},
        {"S\r\n[X]", "k", "v"},   {"S", "[k", "v]"},  {"S", "[k", "v] \t"},
        {"New", "[k", "v]"},
    };
    const std::string content = "[S]\r\nk=old\r\n";
    for (const Case& c : cases) {
        WriteWholeFile(file, content);
        TIniFile32 ini(file);
        const Lines before = ini.Lines();
        EXPECT_THROW(ini.WriteString(c.section, c.key, c.value), std::invalid_argument)
            << c.section << " / " << c.key << " / " << c.value;
        // Nothing changes on refusal, in memory or on disk.
        EXPECT_EQ(ini.Lines(), before);
        EXPECT_EQ(ReadWholeFile(file), content);
    }
    // Brackets that do not make a section line are ordinary text.
    TIniFile32 ini(file);
    // "[k=v" and "k=[v]" cannot read as section headers, so they are stored and read back
    // unchanged.
    ini.WriteString("S", "[k", "v");
    ini.WriteString("S", "k", "[v]");
    EXPECT_EQ(TIniFile32(file).ReadString("S", "[k", ""), "v");
    EXPECT_EQ(TIniFile32(file).ReadString("S", "k", ""), "[v]");
}

TEST_F(IniFileTest, AFileThatCannotBeReadFailsTheConstructorNamingIt) {
    // The path exists but is a folder, so reading fails in the constructor with the path and the
    // system's text.
    fs::create_directory(file); // exists, but is no readable file
    try {
        TIniFile32 ini(file);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(Mentions(e, file)) << e.what();
        EXPECT_TRUE(Mentions(e, "Is a directory")) << e.what();
    }
}

TEST_F(IniFileTest, AMissingFolderFailsTheWriteAndIsNotCreated) {
    const std::string inMissing = folder.Path() + "Config/UserSettings.ini";
    TIniFile32 ini(inMissing);
    try {
        // The folder does not exist, so creating the temporary file fails with ENOENT; the write
        // never creates folders.
        ini.WriteString("USRInfo", "OutDir", "/x");
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(Mentions(e, inMissing)) << e.what();
        EXPECT_TRUE(Mentions(e, "No such file or directory")) << e.what();
    }
    EXPECT_FALSE(fs::exists(folder.Path() + "Config"));
    // The change stays in memory.
    EXPECT_EQ(ini.ReadString("USRInfo", "OutDir", ""), "/x");
}

TEST_F(IniFileTest, AWriteThatFailsHalfwayKeepsTheOldFileAndLeavesNoTemporaryFile) {
    const std::string old = "[S]\r\nk=old\r\n";
    WriteWholeFile(file, old);
    TIniFile32 ini(file);
    // Let writing fail once the new text passes 64 bytes (the disk-full case).
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous {};
    // With SIGXFSZ ignored, going past RLIMIT_FSIZE makes the write fail with EFBIG ("File too
    // large") instead of killing the test process.
    ASSERT_EQ(sigaction(SIGXFSZ, &ignore, &previous), 0);
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    // Only the soft limit: a lowered hard limit could not be raised again without privilege,
    // and every later test of the process would be killed by its first larger write.
    const rlimit small{64, limit.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    try {
        // The 200-character value pushes the new text past the 64-byte soft limit.
        ini.WriteString("S", "k", std::string(200, 'n'));
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(Mentions(e, file)) << e.what();
        EXPECT_TRUE(Mentions(e, "File too large")) << e.what();
    }
    // The limit and the handler are restored before the checks, so that a failed expectation
    // cannot leave them in place.
    setrlimit(RLIMIT_FSIZE, &limit);
    sigaction(SIGXFSZ, &previous, nullptr);
    // The old text and a folder holding only test.ini show that the write went to a separate file,
    // which was removed on failure.
    EXPECT_EQ(ReadWholeFile(file), old);
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"test.ini"}));
}

TEST_F(IniFileTest, ARenameThatFailsLeavesTheTargetAndNoTemporaryFile) {
    WriteWholeFile(file, "[S]\r\nk=old\r\n");
    TIniFile32 ini(file);
    // Something else took the name in the meantime: a folder with a file in it.
    fs::remove(file);
    // A folder with a file in it cannot be replaced by a file, so the final replace fails after
    // the temporary has been written.
    fs::create_directory(file);
    WriteWholeFile(file + "/inside", "kept");
    try {
        ini.WriteString("S", "k", "new");
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(Mentions(e, file)) << e.what();
    }
    EXPECT_EQ(ReadWholeFile(file + "/inside"), "kept");
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"test.ini"}));
}

namespace {

// Runs check as an unprivileged user in a child process (permission bits deny nothing to
// root) and returns its verdict; a failing check explains itself on stderr.
bool AsUnprivilegedUser(const std::function<bool()>& check) {
    // Permission bits deny nothing to root, so only root forks a child and drops to uid and gid
    // 65534. The gid must be set first, because after setuid the child may no longer change it,
    // and a failed switch exits with 2, which counts as a failure. _exit keeps the child from
    // running the test framework's exit handlers.
    if (geteuid() != 0)
        return check();
    pid_t pid = fork();
    if (pid == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(2);
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// True when action throws std::runtime_error naming file and the permission error.
bool FailsWithPermissionError(const std::string& file, const std::function<void()>& action) {
    // Any other error, or no error at all, is printed to stderr, since the child's verdict is only
    // a yes or a no.
    try {
        action();
    } catch (const std::runtime_error& e) {
        if (Mentions(e, file) && Mentions(e, "Permission denied"))
            return true;
        fprintf(stderr, "unexpected error: %s\n", e.what());
        return false;
    }
    fprintf(stderr, "no error\n");
    return false;
}

} // namespace

TEST_F(IniFileTest, PermissionsAreHonouredForOrdinaryUsers) {
    const std::string old = "[S]\r\nk=old\r\n";
    struct Case {
        const char* what;
        mode_t fileMode, folderMode;
        bool failsToRead;
    };
    // A read-only file is refused even in a writable folder, where a new file could replace it, so
    // the write honours the file's own mode. A read-only folder blocks the temporary file, and an
    // unreadable file fails the constructor.
    const Case cases[] = {
        {"read-only file", 0444, 0777, false},
        {"read-only folder", 0666, 0555, false},
        {"unreadable file", 0000, 0777, true},
    };
    for (const Case& c : cases) {
        // The folder is reopened first, because the previous case may have left it at 0555, which
        // would block the remove and the new write.
        fs::permissions(folder.Path(), fs::perms::all);
        fs::remove(file);
        WriteWholeFile(file, old);
        ASSERT_EQ(chmod(file.c_str(), c.fileMode), 0);
        ASSERT_EQ(chmod(folder.Path().c_str(), c.folderMode), 0);
        const std::string name = file;
        EXPECT_TRUE(AsUnprivilegedUser([&] {
            if (c.failsToRead)
                return FailsWithPermissionError(name, [&] { TIniFile32 ini(name); });
            TIniFile32 ini(name);
            return FailsWithPermissionError(name, [&] { ini.WriteString("S", "k", "new"); });
        })) << c.what;
        // The folder is reopened so that the test process, and later the temporary folder's
        // removal, can read and change it.
        fs::permissions(folder.Path(), fs::perms::all);
        EXPECT_EQ(ReadWholeFile(file), old) << c.what;
        EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"test.ini"})) << c.what;
    }
}

TEST_F(IniFileTest, ReplacingKeepsPermissionBitsAndSymbolicLinks) {
    WriteWholeFile(file, "[S]\r\n");
    ASSERT_EQ(chmod(file.c_str(), 0640), 0);
    TIniFile32(file).WriteString("S", "k", "v");
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0640));

    // A file created new follows the umask: 027 gives 0640, as from a mode of 0666.
    const mode_t oldMask = umask(027);
    const std::string fresh = folder.Path() + "fresh.ini";
    TIniFile32(fresh).WriteString("S", "k", "v");
    umask(oldMask);
    EXPECT_EQ(fs::status(fresh).permissions(), fs::perms(0640));

    const std::string link = folder.Path() + "link.ini";
    fs::create_symlink(file, link);
    // The write goes to the link's target, and the link stays a link.
    TIniFile32(link).WriteString("S", "k", "through the link");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(TIniFile32(file).ReadString("S", "k", ""), "through the link");
}

TEST_F(IniFileTest, EveryNameOfTheFileKeepsSeeingIt) {
    // A link whose file does not exist yet, relative to the link's own folder.
    fs::create_directories(folder.Path() + "real");
    // The target does not exist yet, and the link's relative path resolves from the link's own
    // folder, so the write must create real/later.ini.
    const std::string dangling = folder.Path() + "later.ini";
    fs::create_symlink("real/later.ini", dangling);
    TIniFile32(dangling).WriteString("S", "k", "made through the link");
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_EQ(TIniFile32(folder.Path() + "real/later.ini").ReadString("S", "k", ""),
              "made through the link");

    // A chain of two links.
    const std::string chained = folder.Path() + "chained.ini";
    fs::create_symlink("later.ini", chained);
    TIniFile32(chained).WriteString("S", "k", "through two links");
    EXPECT_TRUE(fs::is_symlink(chained));
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_EQ(TIniFile32(folder.Path() + "real/later.ini").ReadString("S", "k", ""),
              "through two links");

    // A second hard link: both names stay one file.
    const std::string file = folder.Path() + "shared.ini";
    const std::string other = folder.Path() + "other-name.ini";
    WriteWholeFile(file, "[S]\r\nk=old\r\n");
    // A rename would split the two names into two files; a count of 2 and the new content under
    // the first name show that the file was rewritten in place.
    fs::create_hard_link(file, other);
    TIniFile32(other).WriteString("S", "k", "new");
    EXPECT_EQ(fs::hard_link_count(file), 2u);
    EXPECT_EQ(ReadWholeFile(file), "[S]\r\nk=new\r\n");
}

TEST_F(IniFileTest, TemporariesLeftByAKilledWriterGoAtTheNextWrite) {
    const std::string file = folder.Path() + "s.ini";
    // Makes a file whose access and change times are secondsOld in the past, so its age can be
    // judged.
    auto make = [&](const std::string& name, int secondsOld) {
        const std::string path = folder.Path() + name;
        WriteWholeFile(path, "half a file");
        const timeval times[2] = {{std::time(nullptr) - secondsOld, 0},
                                  {std::time(nullptr) - secondsOld, 0}};
        EXPECT_EQ(::utimes(path.c_str(), times), 0);
        return path;
    };
    // Only this one goes: it has the temporary name pattern (a dot, this file's name, a dot and
    // six characters), is old and is not locked.
    const std::string stale = make(".s.ini.Ab12Cd", 60);
    const std::string young = make(".s.ini.Zz99Yy", 0);         // may be a writer at work
    const std::string held = make(".s.ini.Hh00Hh", 60);         // a writer holds it
    const std::string otherFile = make(".t.ini.Ab12Cd", 60);    // another file's
    const std::string notOurs = make(".s.ini.toolongname", 60); // no temporary's name
    // An exclusive flock on its own open file stands for a writer that still holds its temporary.
    clavenor::TUniqueFd lock(::open(held.c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_EQ(::flock(lock.Get(), LOCK_EX), 0);

    TIniFile32(file).WriteString("S", "k", "v");
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(young));
    EXPECT_TRUE(fs::exists(held));
    EXPECT_TRUE(fs::exists(otherFile));
    EXPECT_TRUE(fs::exists(notOurs));
    EXPECT_EQ(TIniFile32(file).ReadString("S", "k", ""), "v");
}

namespace {

// A random INI-like text: brackets, "=", blanks, control bytes, any byte, mixed line ends.
std::string RandomIniText(std::mt19937& rng) {
    // Lines may have no end at all and so run into the next one; one piece in eight is a random
    // byte.
    static const std::vector<std::string> pieces = {
        "[",   "]",     "=",  " ",  "\t",     "a",     "A", "b", "k",    "K", "[a]", "[A]",
        "[b]", " [a] ", "k=", "=v", "K = v ", "[ b ]", ";", "#", "0x1F", "$", "-7",  "\xC3\xA9"};
    static const std::vector<std::string> ends = {"\r\n", "\n", "\r", "\n\r", ""};
    std::string text;
    const int lineCount = static_cast<int>(rng() % 16);
    for (int i = 0; i < lineCount; ++i) {
        const int pieceCount = static_cast<int>(rng() % 5);
        for (int j = 0; j < pieceCount; ++j) {
            if (rng() % 8 == 0)
                text += static_cast<char>(rng() % 256);
            else
                text += pieces[rng() % pieces.size()];
        }
        text += ends[rng() % ends.size()];
    }
    return text;
}

std::string RandomPick(std::mt19937& rng, const std::vector<std::string>& pool) {
    return pool[rng() % pool.size()];
}

// Every byte up to and including the blank counts, control bytes included, matching the trimming
// the expectations rely on.
std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ')
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    return text;
}

// Compares byte by byte with tolower, which mirrors how section names are compared.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

TEST_F(IniFileTest, RandomFilesSurviveAWriteAndReadBackTheSame) {
    // A fixed seed makes every round repeatable, so a failing round number can be reproduced.
    std::mt19937 rng(20240611);
    // Reads trim leading control bytes, so no stored value can read back as this text, which makes
    // it a reliable "absent" marker.
    const std::string none = "\x01none";
    for (int round = 0; round < 2000; ++round) {
        const std::string content = RandomIniText(rng);
        WriteWholeFile(file, content);
        TIniFile32 ini(file);

        // Every section name and key the file mentions, plus a few that it may not.
        std::vector<std::string> sections = {"a", "B", "new"};
        std::vector<std::string> keys = {"k", "K", "new"};
        Lines found;
        ini.ReadSections(found);
        sections.insert(sections.end(), found.begin(), found.end());
        for (const std::string& line : ini.Lines()) {
            std::size_t eq = line.find('=');
            if (eq != std::string::npos && !TrimBlanks(line.substr(0, eq)).empty())
                keys.emplace_back(TrimBlanks(line.substr(0, eq)));
        }
        std::map<std::pair<std::string, std::string>, std::string> before;
        for (const std::string& s : sections)
            for (const std::string& k : keys)
                before[{s, k}] = ini.ReadString(s, k, none);

        const std::string section = RandomPick(rng, sections);
        const std::string key = RandomPick(rng, keys);
        std::string value = RandomIniText(rng);
        // Line breaks are removed so that the only refusal left is a key line that looks like a
        // section header, which the catch checks.
        std::erase_if(value, [](char c) { return c == '\r' || c == '\n'; });

        const Lines linesBefore = ini.Lines();
        try {
            ini.WriteString(section, key, value);
        } catch (const std::invalid_argument&) {
            // Refused only when the key line would read as a section line.
            const std::string keyLine = key + "=" + value;
            const std::string_view line = TrimBlanks(keyLine);
            ASSERT_TRUE(line.front() == '[' && line.back() == ']') << key << "=" << value;
            ASSERT_EQ(ini.Lines(), linesBefore);
            ASSERT_EQ(ReadWholeFile(file), content);
            continue;
        }
        // Read again from disk, to show that the file holds exactly the lines kept in memory.
        const TIniFile32 reread(file);
        ASSERT_EQ(reread.Lines(), ini.Lines()) << "round " << round;
        for (const auto& [where, old] : before) {
            std::string expected = old;
            // Only the pair that was written may change, for every case variant of its section,
            // since reads and writes both use the first section of that name. It reads back
            // trimmed, and an empty value reads as the default.
            if (SameIgnoringCase(where.first, section) && where.second == key) {
                std::string_view written = TrimBlanks(value);
                expected = written.empty() ? none : std::string(written);
            }
            ASSERT_EQ(reread.ReadString(where.first, where.second, none), expected)
                << "round " << round << ": [" << where.first << "] " << where.second
                << " after writing [" << section << "] " << key << "=" << value;
        }
    }
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"test.ini"}));
}

// A writer killed at random moments: the file is always one whole state the writer made
// (every key present, a prefix of them one version ahead), never a torn one. The hard-linked
// case is left out: it is rewritten in place, which cannot be whole.
TEST_F(IniFileTest, AWriterKilledAtAnyMomentLeavesAWholeFile) {
    const std::string file = folder.Path() + "settings.ini";
    // Every write rewrites the whole file, so each key update leaves on disk one whole state made
    // by the writer.
    constexpr int kKeys = 120;
    {
        std::string text = "[S]\r\n";
        for (int k = 0; k < kKeys; ++k)
            text += "key" + std::to_string(k) + "=0\r\n";
        WriteWholeFile(file, text);
    }
    std::mt19937 rng(20261212);
    int killedMidWay = 0;
    for (int attempt = 0; attempt < 300; ++attempt) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Versions go up by one key at a time, for ever, until the kill.
            TIniFile32 ini(file);
            // Goes on from the version the last key has: keys already ahead get it again.
            int version = ini.ReadInteger("S", "key" + std::to_string(kKeys - 1), 0);
            for (;;) {
                ++version;
                for (int k = 0; k < kKeys; ++k)
                    ini.WriteString("S", "key" + std::to_string(k), std::to_string(version));
            }
        }
        // A random delay of up to 4 ms places the kill at a different moment in each attempt.
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 4000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        killedMidWay += WIFSIGNALED(status);

        const TIniFile32 ini(file);
        // Under the rule above, key0 is either equal to the last key or exactly one ahead.
        const int first = ini.ReadInteger("S", "key0", -1);
        const int last = ini.ReadInteger("S", "key" + std::to_string(kKeys - 1), -1);
        ASSERT_TRUE(first == last || first == last + 1)
            << "attempt " << attempt << ": " << first << " " << last;
        bool ahead = true; // the keys one version ahead come first
        // Each value must equal first or last. Once a key is not ahead, every later key must equal
        // last, which is the prefix rule.
        for (int k = 0; k < kKeys; ++k) {
            const int value = ini.ReadInteger("S", "key" + std::to_string(k), -1);
            ASSERT_TRUE(value == last || value == first)
                << "attempt " << attempt << ": key" << k << " = " << value;
            if (value != first)
                ahead = false;
            ASSERT_TRUE(ahead || value == last) << "attempt " << attempt << ": key" << k;
        }
    }
    EXPECT_EQ(killedMidWay, 300);
}
