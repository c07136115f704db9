/*
 * Tests for the Linux process services: starting a child with an argument vector, a working
 * folder, pipes and its own session; starting a program detached; how exit codes and signals
 * become a status; which starts fail; listing and killing only this program's own descendants; and
 * matching process names. Small shell scripts written into temporary folders act as the children
 * and report what they see through their single output pipe. The helpers below drain a child until
 * it ends, split text into lines and read fields of a process's /proc stat entry.
 */
#include "platform/LinuxProcessServices.h"

#include "support/ProcessTestSupport.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <unistd.h>

using namespace clavenor;
using namespace clavenor::testing;

namespace {

// Everything the child printed until it ended.
std::string ReadAll(IChildProcess& child) {
    // Loops until the child has ended, draining everything readable after each wait; -1 is passed
    // as the wait's timeout.
    std::string text;
    char buffer[4096];
    for (;;) {
        child.WaitForOutputOrEnd(-1);
        std::size_t n;
        while ((n = child.Read(buffer, sizeof buffer)) > 0)
            text.append(buffer, n);
        // Returning only once the exit is known and no bytes are waiting means output that arrives
        // between the drain and this check is picked up on the next pass.
        if (child.ExitStatus() && child.BytesWaiting() == 0)
            return text;
    }
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The command name in the stat line sits in parentheses and may itself hold spaces or ')', so the
// text is cut after the last ')' plus the following space, and counting starts at field 3.
std::string StatField(int pid, int field) {
    std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    std::istringstream rest(stat.substr(stat.rfind(')') + 2));
    std::string value;
    // Reads field minus 2 tokens, so the last one kept is the wanted field; for field 6 these are
    // state, parent, group and session.
    for (int i = 3; i <= field; ++i)
        rest >> value;
    return value;
}

} // namespace

TEST(LinuxProcessServices, ChildGetsArgumentsFolderPipesAndOwnSession) {
    TTempFolder folder;
    // The script reports what it was given; both of its output streams reach one pipe.
    WriteScript(folder.Path() + "evc", "for a in \"$@\"; do echo \"arg:$a\"; done\n"
                                       "pwd\n"
                                       "readlink /proc/$$/fd/0\n"
                                       "readlink /proc/$$/fd/1\n"
                                       "readlink /proc/$$/fd/2 >&2\n"
                                       "read -r line; echo \"stdin:$?\" >&2\n"
                                       "exit 3\n");
    TLinuxProcessServices services;
    std::vector<std::string> args{folder.Path() + "evc", "-i", "a b \"c\"", "-y"};
    std::unique_ptr<IChildProcess> child = services.Start(args, folder.Path());
    ASSERT_TRUE(child);
    // A session of its own and no controlling terminal.
    EXPECT_EQ(StatField(child->Pid(), 6), std::to_string(child->Pid()));
    // Field 7 is the controlling terminal number, 0 when there is none.
    EXPECT_EQ(StatField(child->Pid(), 7), "0");
    // stdin is a pipe never written, so the script's read waits until we kill it.
    std::vector<std::string> lines;
    // Polls until seven lines have come: three arguments, the folder and three descriptor links;
    // the stdin status line cannot come while read is blocked.
    ASSERT_TRUE(Eventually([&] {
        char buffer[4096];
        std::size_t n = child->Read(buffer, sizeof buffer);
        std::string got(buffer, n);
        for (const std::string& l : Lines(got))
            lines.push_back(l);
        return lines.size() >= 7;
    }));
    EXPECT_FALSE(child->ExitStatus());
    ASSERT_TRUE(services.Kill(child->Pid()));
    std::string rest = ReadAll(*child);
    EXPECT_EQ(rest, "") << "a read of stdin never ends while the child runs";
    // A death by signal is reported as 128 plus the signal number, here 128 + 9 = 137.
    EXPECT_EQ(child->ExitStatus(), 128 + SIGKILL);

    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "arg:-i");
    EXPECT_EQ(lines[1], "arg:a b \"c\"");
    EXPECT_EQ(lines[2], "arg:-y");
    // pwd prints the folder without the trailing slash that Path() has.
    EXPECT_EQ(lines[3] + "/", folder.Path());
    // rfind with position 0 only matches at the start, so this is a prefix check.
    EXPECT_EQ(lines[4].rfind("pipe:", 0), 0u) << lines[4];
    EXPECT_EQ(lines[5].rfind("pipe:", 0), 0u) << lines[5];
    EXPECT_EQ(lines[5], lines[6]) << "stdout and stderr share one pipe";
    // stdin must be a pipe separate from the one carrying output.
    EXPECT_NE(lines[4], lines[5]);
}

TEST(LinuxProcessServices, ChildGetsItsPipesAlsoWhenThisProgramHasNoStandardInput) {
    TTempFolder folder;
    WriteScript(folder.Path() + "evc", "for fd in 0 1 2; do readlink /proc/$$/fd/$fd; done\n");
    TLinuxProcessServices services;
    // With 0 closed, the first pipe gets descriptor 0.
    int saved = ::dup(0);
    ::close(0);
    // Started while descriptor 0 is closed; the dup2 afterwards restores this program's standard
    // input from the saved copy.
    auto child = services.Start({folder.Path() + "evc"}, folder.Path());
    ::dup2(saved, 0);
    ::close(saved);
    ASSERT_TRUE(child);
    std::vector<std::string> lines = Lines(ReadAll(*child));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind("pipe:", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("pipe:", 0), 0u) << lines[1];
    EXPECT_EQ(lines[1], lines[2]);
    EXPECT_NE(lines[0], lines[1]);
}

// A program started detached (the updater) is not our child: it runs in the folder with
// nothing of ours on its standard streams and its own session, and outlives us.
TEST(LinuxProcessServices, ADetachedProgramIsNotOursAndHoldsNothingOfOurs) {
    TTempFolder folder;
    // The report is written to a temporary name and then renamed, so the polling loop never reads
    // half of it; the stat read takes the fourth and sixth fields, parent and session.
    WriteScript(folder.Path() + "AutoUpDate",
                "in0=$(readlink /proc/$$/fd/0); out1=$(readlink /proc/$$/fd/1)\n"
                "err2=$(readlink /proc/$$/fd/2)\n"
                "read -r _ _ _ ppid _ sid _ < /proc/$$/stat\n"
                "printf '%s\\n' \"$(pwd)\" \"$in0\" \"$out1\" \"$err2\" \"$ppid\" \"$sid\" "
                "> report.tmp && mv report.tmp report\n");
    TLinuxProcessServices services;
    ASSERT_TRUE(services.StartDetached({folder.Path() + "AutoUpDate"}, folder.Path()));
    std::string report;
    // Up to 500 tries 10 ms apart, about five seconds, for the report to appear.
    for (int i = 0; i < 500 && report.empty(); ++i) {
        std::ifstream in(folder.Path() + "report");
        report.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (report.empty())
            ::usleep(10000);
    }
    std::istringstream lines(report);
    std::string pwd, in0, out1, err2, parent, session;
    std::getline(lines, pwd);
    std::getline(lines, in0);
    std::getline(lines, out1);
    std::getline(lines, err2);
    std::getline(lines, parent);
    std::getline(lines, session);
    EXPECT_EQ(pwd + "/", folder.Path());
    for (const std::string& stream : {in0, out1, err2})
        EXPECT_EQ(stream, "/dev/null");
    // A detached program must not be a direct child of this process, nor share its session.
    EXPECT_NE(parent, std::to_string(::getpid()));
    EXPECT_NE(session, std::to_string(::getsid(0)));
    // A missing program is reported as a failed start.
    EXPECT_FALSE(services.StartDetached({folder.Path() + "missing"}, folder.Path()));
}

TEST(LinuxProcessServices, ExitStatusIsTheCodeOrTheSignal) {
    TTempFolder folder;
    struct Case {
        const char* body;
        int status;
    } cases[] = {{"exit 0\n", 0}, {"exit 3\n", 3}, {"kill -TERM $$\n", 128 + SIGTERM}};
    TLinuxProcessServices services;
    for (const Case& c : cases) {
        WriteScript(folder.Path() + "evc", c.body);
        auto child = services.Start({folder.Path() + "evc"}, folder.Path());
        ASSERT_TRUE(child) << c.body;
        // Draining to the end is what lets ExitStatus hold a value below.
        ReadAll(*child);
        EXPECT_EQ(child->ExitStatus(), c.status) << c.body;
    }
}

TEST(LinuxProcessServices, WhatCannotStartGivesNoChild) {
    TTempFolder folder;
    WriteFile(folder.Path() + "notexec", "#!/bin/sh\nexit 0\n");
    TLinuxProcessServices services;
    // An empty argument list, an empty program name, a missing file, a file written with WriteFile
    // rather than WriteScript and a missing folder must each yield no handle.
    EXPECT_FALSE(services.Start({}, folder.Path()));
    EXPECT_FALSE(services.Start({""}, folder.Path()));
    EXPECT_FALSE(services.Start({folder.Path() + "missing"}, folder.Path()));
    EXPECT_FALSE(services.Start({folder.Path() + "notexec"}, folder.Path()));
    EXPECT_FALSE(services.Start({"/bin/true"}, folder.Path() + "no-such-folder"));
    EXPECT_TRUE(services.OwnDescendants().empty()) << "failed starts leave nothing behind";
}

TEST(LinuxProcessServices, TableHoldsOwnDescendantsOnlyAndKillSparesOthers) {
    TTempFolder folder;
    LinkSleeper(folder.Path() + "evc");
    std::filesystem::create_directory(folder.Path() + "other");
    LinkSleeper(folder.Path() + "other/evc");
    // A grandchild: the script starts a sleeper in the background and waits.
    WriteScript(folder.Path() + "wrapper", "\"$1\" 60 &\nwait\n");

    TForeignProcess foreign({folder.Path() + "other/evc", "60"});
    TLinuxProcessServices services;
    auto child = services.Start({folder.Path() + "evc", "60"}, folder.Path());
    // The wrapper runs its first argument in the background, so its sleeper becomes a grandchild
    // of this process.
    auto wrapper = services.Start({folder.Path() + "wrapper", folder.Path() + "evc"}, "");
    ASSERT_TRUE(child && wrapper);

    std::vector<TProcessEntry> mine;
    ASSERT_TRUE(Eventually([&] {
        mine = services.OwnDescendants();
        // Three entries are expected: the direct sleeper, the wrapper and the wrapper's sleeper.
        return mine.size() == 3;
    }));
    int grandchild = 0;
    for (const TProcessEntry& e : mine) {
        EXPECT_NE(e.Pid, foreign.Pid());
        // The grandchild is the only entry whose parent is the wrapper.
        if (e.ParentPid == wrapper->Pid())
            grandchild = e.Pid;
        if (e.Pid == child->Pid()) {
            EXPECT_EQ(e.CommandName, "evc");
            EXPECT_EQ(e.Argv0, folder.Path() + "evc");
            // The upper-case name still matches, so name matching ignores case.
            EXPECT_TRUE(ProcessNameMatches(e, "EVC"));
            EXPECT_TRUE(ProcessFullNameMatches(e, folder.Path() + "evc"));
        }
    }
    ASSERT_NE(grandchild, 0);

    // Kill must refuse a process outside the table, and this program itself.
    EXPECT_FALSE(services.Kill(foreign.Pid()));
    EXPECT_FALSE(services.Kill(::getpid()));
    EXPECT_TRUE(ProcessAlive(foreign.Pid()));

    EXPECT_TRUE(services.Kill(grandchild));
    // Killing the grandchild lets the wrapper's wait return, so the wrapper ends and ReadAll can
    // drain it.
    ReadAll(*wrapper);
    EXPECT_TRUE(services.Kill(child->Pid()));
    ReadAll(*child);
    EXPECT_EQ(child->ExitStatus(), 128 + SIGKILL);
    // Listing after reaping must show no leftover entries.
    EXPECT_TRUE(services.OwnDescendants().empty()) << "killed and reaped: no zombies listed";
    EXPECT_TRUE(ProcessAlive(foreign.Pid()));
}

TEST(LinuxProcessServices, DroppingAChildHandleKillsAndReapsIt) {
    TTempFolder folder;
    LinkSleeper(folder.Path() + "evc");
    TLinuxProcessServices services;
    int pid = 0;
    {
        auto child = services.Start({folder.Path() + "evc", "60"}, folder.Path());
        ASSERT_TRUE(child);
        pid = child->Pid();
    }
    // The handle went out of scope above; its process must be gone and unlisted.
    EXPECT_FALSE(ProcessAlive(pid));
    EXPECT_TRUE(services.OwnDescendants().empty());
}

TEST(LinuxProcessServices, ChildThatClosesItsOutputDoesNotWakeTheWaitAgainAndAgain) {
    TTempFolder folder;
    // Closes both output streams, then lives on for a moment.
    WriteScript(folder.Path() + "evc", "exec >&- 2>&-\nsleep 0.3\n");
    TLinuxProcessServices services;
    auto child = services.Start({folder.Path() + "evc"}, folder.Path());
    ASSERT_TRUE(child);
    // Counts waits so that a wait returning at once on the pipe's hang-up fails the test at 100
    // instead of spinning through the script's 0.3 seconds.
    int waits = 0;
    while (!child->ExitStatus()) {
        child->WaitForOutputOrEnd(-1);
        ++waits;
        ASSERT_LT(waits, 100) << "the hang-up of the pipe must not end every wait";
    }
    EXPECT_EQ(child->ExitStatus(), 0);
}

TEST(ProcessNames, NameIsTheCommandNameOrTheBaseNameOfArgv0) {
    struct Case {
        TProcessEntry entry;
        std::string name;
        bool matches;
        bool fullMatches;
    } cases[] = {
        {{1, 0, "evc", "/opt/c/evc"}, "evc", true, false},
        {{1, 0, "evc", "/opt/c/evc"}, "EVC", true, false},
        {{1, 0, "sh", "/opt/c/revc"}, "revc", true, false},
        {{1, 0, "sleep", "evc"}, "evc", true, true},
        {{1, 0, "sh", "/opt/c/evc"}, "/opt/c/evc", false, true},
        {{1, 0, "revc", "/opt/c/revc"}, "evc", false, false},
        {{1, 0, "evc2", "/opt/evc/x"}, "evc", false, false},
    };
    // The cases show the rules: "sh" with argv0 "/opt/c/revc" matches "revc" by argv0's base name;
    // "/opt/c/evc" full-matches only the whole argv0; "revc" and "/opt/evc/x" show that neither a
    // suffix of the name nor a folder in the path counts as a match for "evc".
    for (const Case& c : cases) {
        EXPECT_EQ(ProcessNameMatches(c.entry, c.name), c.matches) << c.entry.Argv0 << c.name;
        EXPECT_EQ(ProcessFullNameMatches(c.entry, c.name), c.fullMatches)
            << c.entry.Argv0 << c.name;
    }
}
