// The small POSIX and text pieces of the base library that the program and evc share:
// ASCII case and trimming, the one PATH rule, and the spawn toolkit's descriptors and errors.

#include "foundation/AsciiText.h"
#include "foundation/Spawn.h"
#include "foundation/UniqueFd.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using namespace clavenor;
using clavenor_test::TempFolder;
using clavenor_test::WriteWholeFile;

namespace {

TEST(AsciiText, OnlyAsciiLettersChangeCaseAndOnlyBlanksAndControlsAreTrimmed) {
    // Bytes of UTF-8 characters lie above 0x7f: a signed char would read them as negative,
    // and so as "blanks", or shift them as if they were letters.
    EXPECT_EQ(AsciiLower("AZaz@[`{09-\xC3\x89t\xC3\xA9"), "azaz@[`{09-\xC3\x89t\xC3\xA9");
    EXPECT_EQ(std::string(1, AsciiUpper('a')) + AsciiUpper('z') + AsciiUpper('{') +
                  AsciiUpper('\xE9'),
              "AZ{\xE9");

    struct Case {
        const char* A;
        const char* B;
        bool Equal;
    };
    const Case compares[] = {
        {"[USRInfo]", "[usrinfo]", true}, {"evc", "EVC", true}, {"", "", true},
        {"evc", "evcx", false},           {"@", "`", false},    {"[", "{", false},
        {"\xC3\x89", "\xC3\xA9", false}, // É and é are not ASCII letters
    };
    for (const Case& c : compares)
        EXPECT_EQ(EqualsIgnoringAsciiCase(c.A, c.B), c.Equal) << c.A << " / " << c.B;

    struct Trim {
        std::string Text;
        std::string Trimmed;
    };
    const Trim trims[] = {
        {"", ""},
        {" \t\r\n\x01\x1f", ""},
        {"\t -acodec mp3 \r\n", "-acodec mp3"},
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
        {"\x7f"
         "a\x7f",
         "\x7f"
         "a\x7f"}, // DEL lies above the blank
        {std::string("\0x\0", 3), "x"},
    };
    for (const Trim& t : trims)
        EXPECT_EQ(TrimBlanks(t.Text), t.Trimmed) << t.Text;
}

class PathSearch : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* folder : {"a", "b", "dir", "plain", "cwd"})
            std::filesystem::create_directory(Root.Path() + folder);
        MakeProgram("a/tool");
        MakeProgram("b/tool");
        MakeProgram("b/other");
        MakeProgram("cwd/tool");
        std::filesystem::create_directory(Root.Path() + "dir/tool"); // a folder, not a program
        WriteWholeFile(Root.Path() + "plain/tool", "#!/bin/sh\n");   // not executable
        std::filesystem::permissions(Root.Path() + "plain/tool",
                                     std::filesystem::perms::owner_read |
                                         std::filesystem::perms::owner_write);
        OldFolder = std::filesystem::current_path();
        std::filesystem::current_path(Root.Path() + "cwd");
    }
    void TearDown() override { std::filesystem::current_path(OldFolder); }

    void MakeProgram(const std::string& name) {
        WriteWholeFile(Root.Path() + name, "#!/bin/sh\n");
        std::filesystem::permissions(Root.Path() + name, std::filesystem::perms::owner_all);
    }

    TempFolder Root;
    std::filesystem::path OldFolder;
};

TEST_F(PathSearch, OneRuleFindsTheFirstExecutableFileInAnAbsoluteFolder) {
    const std::string r = Root.Path();
    struct Case {
        std::string Path;
        std::string Name;
        std::string Found; // "" for none
    };
    const Case cases[] = {
        {r + "a:" + r + "b", "tool", r + "a/tool"},
        {r + "b:" + r + "a", "tool", r + "b/tool"},
        {r + "a/:" + r + "b/", "other", r + "b/other"},              // folders with a trailing "/"
        {r + "dir:" + r + "plain:" + r + "b", "tool", r + "b/tool"}, // folder, not executable
        {":" + r + "b", "tool", r + "b/tool"}, // an empty entry is not the current folder
        {std::string(".:") + r + "b", "tool", r + "b/tool"},
        {"../cwd:" + r + "a", "tool", r + "a/tool"}, // relative entries never decide
        {"::.:", "tool", ""},
        {"", "tool", ""},
        {r + "a", "", ""},
        {r + "a", "missing", ""},
        {"/nonexistent", r + "b/other", r + "b/other"}, // a path is taken as it is ...
        {r + "a", "./tool", "./tool"},                  // ... relative ones too, when runnable
        {r + "a", r + "plain/tool", ""},
        {r + "a", r + "dir/tool", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("PATH=" + c.Path + " name=" + c.Name);
        EXPECT_EQ(FindInPath(c.Name, c.Path.c_str()).value_or(""), c.Found);
    }
    // Without PATH the system's folders are searched.
    EXPECT_EQ(FindInPath("sh", nullptr).value_or("").rfind("/", 0), 0u);
}

// Runs request with its stdout on a pipe; returns what the child printed and its exit code.
std::pair<std::string, int> RunToEnd(TSpawnRequest request) {
    TPipe out = OpenPipe();
    request.StdoutFd = out.Write.Get();
    const TSpawnResult started = SpawnChild(request);
    EXPECT_TRUE(started) << std::strerror(started.Error);
    out.Write.Reset();
    std::string text;
    EXPECT_EQ(ReadAll(out.Read.Get(), text), 0);
    int status = 0;
    while (::waitpid(started.Pid, &status, 0) < 0 && errno == EINTR) {
    }
    return {text, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST(Spawn, TheChildGetsDescriptorThreeAndNoneOfOurOthers) {
    TPipe progress = OpenPipe();
    int leaked[2]; // a plain pipe, not marked close-on-exec: the toolkit must still keep it
    ASSERT_EQ(::pipe(leaked), 0);
    TUniqueFd leakedRead(leaked[0]), leakedWrite(leaked[1]);

    TSpawnRequest request;
    request.Arguments = {"/bin/sh", "-c",
                         "echo three >&3; echo out; "
                         "if (echo x >&" +
                             std::to_string(leaked[1]) + ") 2>/dev/null; then echo leaked; fi"};
    request.Fd3 = progress.Write.Get();
    const auto [out, code] = RunToEnd(request);
    progress.Write.Reset();
    std::string three;
    ASSERT_EQ(ReadAll(progress.Read.Get(), three), 0);
    EXPECT_EQ(out, "out\n");
    EXPECT_EQ(three, "three\n");
    EXPECT_EQ(code, 0);
}

TEST(Spawn, AFailedStartNamesItsReasonAndLeavesNoChild) {
    TempFolder folder;
    WriteWholeFile(folder.Path() + "not-executable", "#!/bin/sh\n");
    struct Case {
        std::vector<std::string> Arguments;
        std::string Folder;
        int Error;
    };
    const Case cases[] = {
        {{folder.Path() + "missing"}, "", ENOENT},
        {{folder.Path() + "not-executable"}, "", EACCES},
        {{folder.Path()}, "", EACCES}, // a folder
        {{"/bin/true"}, folder.Path() + "gone/", ENOENT},
        {{}, "", ENOENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Arguments.empty() ? "(no arguments)" : c.Arguments[0]);
        TSpawnRequest request;
        request.Arguments = c.Arguments;
        request.Folder = c.Folder;
        const TSpawnResult started = SpawnChild(request);
        EXPECT_FALSE(started);
        EXPECT_EQ(started.Error, c.Error) << std::strerror(started.Error);
        EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "a failed child was left unreaped";
    }
}

TEST(Spawn, TheChildRunsInTheGivenFolderWithStandardInputAtItsEnd) {
    TempFolder folder;
    TSpawnRequest request;
    request.Arguments = {"/bin/sh", "-c", "pwd; cat; echo end"};
    request.Folder = folder.Path();
    const auto [out, code] = RunToEnd(request);
    EXPECT_EQ(out, std::filesystem::canonical(folder.Path()).string() + "\nend\n");
    EXPECT_EQ(code, 0);
}

// A program started with its standard descriptors closed gets its first pipes on 0, 1 and 2;
// the child must not overwrite the pipe that reports a failed exec with one of them, or a
// start that failed would read as one that succeeded.
TEST(Spawn, AFailedExecIsReportedWhenOurStandardDescriptorsWereClosed) {
    TPipe answer = OpenPipe();
    TPipe output = OpenPipe(); // the child's stdout and stderr, as the process services give
    const pid_t tester = ::fork();
    ASSERT_GE(tester, 0);
    if (tester == 0) {
        ::close(0);
        ::close(1);
        ::close(2);
        TSpawnRequest request;
        request.Arguments = {"/nonexistent/program"};
        request.StdoutFd = output.Write.Get();
        request.StderrFd = output.Write.Get();
        const TSpawnResult started = SpawnChild(request);
        const int error = started ? 0 : started.Error;
        ::_exit(::write(answer.Write.Get(), &error, sizeof error) == sizeof error ? 0 : 1);
    }
    answer.Write.Reset();
    std::string reply;
    ASSERT_EQ(ReadAll(answer.Read.Get(), reply), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(tester, &status, 0), tester);
    ASSERT_EQ(reply.size(), sizeof(int));
    int error = 0;
    std::memcpy(&error, reply.data(), sizeof error);
    EXPECT_EQ(error, ENOENT) << "the failed exec was not reported";
}

} // namespace
