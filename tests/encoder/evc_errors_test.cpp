// What evc and revc do with a command line, a script or a system they cannot work with:
// one clear message, a failure status, and no file left behind.

#include "EncoderTestSupport.h"
#include "foundation/Spawn.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

using namespace clavenor::test;
namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kMp3Options = {"-acodec", "mp3", "-vn", "-ab", "128",  "-vol",
                                              "200",     "-ac", "2",   "-ar", "44100"};

// Builds evc's argv in the order program, -y, -i input, options, output. -y is always added, so
// these runs never stop to ask about an existing file. An empty output adds nothing, which lets a
// case end argv on an option or its value.
std::vector<std::string> Evc(const std::string& input, std::vector<std::string> options,
                             const std::string& output) {
    std::vector<std::string> argv = {EvcPath(), "-y", "-i", input};
    argv.insert(argv.end(), options.begin(), options.end());
    if (!output.empty())
        argv.push_back(output);
    return argv;
}

} // namespace

TEST(EvcErrors, UnusableRunsSayWhatIsWrongAndLeaveNothing) {
    TempFolder folder;
    std::string input = folder / "source.avi";
    MakeClip(input, 1, "160x120", {"-c:v", "mpeg4", "-c:a", "libmp3lame"});
    std::ofstream(folder / "a-file") << "not a folder";
    std::string out = folder / "out.mp3";

    struct Case {
        const char* what;
        std::vector<std::string> argv;
        std::string output;  // must not exist afterwards
        int status;          // -1: any failure but 2
        std::string message; // exact for evc's own messages, else a part of ffmpeg's
    };
    // Putting "-foo 1" first means the unknown option is met before any valid one.
    std::vector<std::string> withFoo = kMp3Options;
    withFoo.insert(withFoo.begin(), {"-foo", "1"});
    std::vector<std::string> negative = kMp3Options;
    negative.insert(negative.end(), {"-ss", "00:00:00", "-t", "-5"});
    std::vector<std::string> badRate = kMp3Options;
    // back() is the value of -ar, so only the sample rate changes from 44100.
    badRate.back() = "12345"; // no AAC or MP3 encoder takes it
    // In "missing output" argv ends on "44100", the value of -ar, so nothing is left to be the
    // output. In "output folder missing" the checked path is folder/no, so evc must not create
    // even the missing parent folder. In "output folder is a file" the parent is the regular file
    // written above.
    const Case cases[] = {
        {"unknown option", Evc(input, withFoo, out), out, 2, "evc: unknown option '-foo'\n"},
        {"negative length", Evc(input, negative, out), out, 2,
         "evc: option -t needs a duration in seconds (a number that is not negative), "
         "not '-5'\n"},
        {"missing output", Evc(input, kMp3Options, ""), out, 2,
         "evc: no output file given (it comes last)\n"},
        {"missing value", Evc(input, {"-acodec", "mp3", "-vn", "-ab"}, ""), out, 2,
         "evc: option -ab needs a value\n"},
        {"missing input file", Evc(folder / "missing.avi", kMp3Options, out), out, -1,
         folder / "missing.avi: No such file or directory"},
        {"output folder missing", Evc(input, kMp3Options, folder / "no/such/out.mp3"),
         folder / "no", -1, folder / "no/such/out.mp3: No such file or directory"},
        {"output folder is a file", Evc(input, kMp3Options, folder / "a-file/out.mp3"),
         folder / "a-file/out.mp3", -1, "Not a directory"},
        {"encoder refuses the rate", Evc(input, badRate, out), out, -1, "12345"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProcessResult run = RunProgram(c.argv);
        // A case's own status is 2, which is evc's usage error. For those, stderr must match
        // exactly.
        if (c.status >= 0) {
            EXPECT_EQ(run.exitStatus, c.status);
            EXPECT_EQ(run.err, c.message);
        } else {
            // Failures that ffmpeg reports must still be told apart from usage errors, so any
            // status but 0 and 2 passes.
            EXPECT_NE(run.exitStatus, 0);
            EXPECT_NE(run.exitStatus, 2);
            // Only a part of ffmpeg's text is fixed, so a substring is sought, and the whole
            // stderr is printed when it is missing.
            EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        }
        // No case may write anything to stdout.
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(FileExists(c.output)) << c.output;
    }
}

TEST(EvcErrors, RunThatEncodesNothingIsAFailure) {
    // ffmpeg ends with 0 and an empty file when the time range holds no media: a trim that
    // starts past the end of the source, or one of no length.
    TempFolder folder;
    std::string input = folder / "source.avi";
    MakeClip(input, 1, "160x120", {"-c:v", "mpeg4", "-c:a", "libmp3lame"});
    const std::vector<std::string> video = {"-vcodec", "mpeg4", "-acodec", "aac", "-b",
                                            "128",     "-s",    "320x240", "-r",  "15"};
    // The source made above is one second long, so a start at 5 s lies past its end.
    const std::vector<std::string> pastTheEnd = {"-ss", "00:00:05", "-t", "3"};
    const std::vector<std::string> noLength = {"-ss", "00:00:00", "-t", "0"};
    struct Case {
        const char* what;
        // References to the named vectors, which outlive cases, so each case shares them without
        // holding its own.
        const std::vector<std::string>& options;
        const std::vector<std::string>& timeRange;
        std::string output;
    };
    const Case cases[] = {
        {"video, start past the end", video, pastTheEnd, folder / "out.mp4"},
        {"video, no length", video, noLength, folder / "out.mp4"},
        {"audio only, start past the end", kMp3Options, pastTheEnd, folder / "out.mp3"},
        {"audio only, no length", kMp3Options, noLength, folder / "out.mp3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy, so that appending the time range leaves the shared option vectors unchanged for
        // the next case.
        std::vector<std::string> options = c.options;
        options.insert(options.end(), c.timeRange.begin(), c.timeRange.end());
        ProcessResult run = RunProgram(Evc(input, options, c.output));
        EXPECT_NE(run.exitStatus, 0);
        EXPECT_NE(run.exitStatus, 2);
        EXPECT_EQ(run.err, "evc: nothing was encoded: the time range holds no media\n");
        EXPECT_FALSE(FileExists(c.output));
    }
}

// argv is built by hand because Evc always adds -y, and this run must go without it.
TEST(EvcErrors, WithoutOverwriteAnExistingFileIsKept) {
    TempFolder folder;
    std::string input = folder / "source.avi";
    MakeClip(input, 1, "160x120", {"-c:v", "mpeg4", "-c:a", "libmp3lame"});
    std::string output = folder / "kept.mp3";
    std::ofstream(output) << "precious";
    std::vector<std::string> argv = {EvcPath(), "-i", input};
    argv.insert(argv.end(), kMp3Options.begin(), kMp3Options.end());
    argv.push_back(output);
    ProcessResult run = RunProgram(argv);
    EXPECT_NE(run.exitStatus, 0);
    EXPECT_NE(run.err.find("already exists"), std::string::npos) << run.err;
    // The existing file must keep its exact content, not just its name.
    EXPECT_EQ(ReadFile(output), "precious");
}

TEST(EvcErrors, FfmpegIsLookedForBesideTheProgramThenOnPath) {
    TempFolder folder;
    std::string input = folder / "source.avi";
    MakeClip(input, 1, "160x120", {"-c:v", "mpeg4", "-c:a", "libmp3lame"});
    // A copy of the program folder with nothing but evc, and a PATH without ffmpeg.
    fs::create_directories(folder / "app");
    fs::create_directories(folder / "empty");
    // evc alone in a folder of its own, so nothing is beside it until ffmpeg is put there below.
    fs::copy_file(EvcPath(), folder / "app/evc");
    // PATH names only an empty folder, so a lookup on PATH cannot find ffmpeg.
    std::vector<std::string> env = {"PATH=" + (folder / "empty")};
    std::string output = folder / "out.mp3";
    std::vector<std::string> argv = Evc(input, kMp3Options, output);
    // evc runs from the copy, so "beside the program" means the app folder.
    argv[0] = folder / "app/evc";

    ProcessResult missing = RunProgram(argv, env);
    // 127 for ffmpeg not found, and also for an ffmpeg that cannot be started (below).
    EXPECT_EQ(missing.exitStatus, 127);
    EXPECT_EQ(missing.err, "evc: ffmpeg not found\n");
    EXPECT_FALSE(FileExists(output));

    // Beside the program, but it cannot be started.
    std::ofstream(folder / "app/ffmpeg") << "#!/nonexistent/interpreter\n";
    // Making it executable means the failure comes from starting it, not from a missing
    // permission.
    fs::permissions(folder / "app/ffmpeg", fs::perms(0755));
    ProcessResult broken = RunProgram(argv, env);
    EXPECT_EQ(broken.exitStatus, 127);
    EXPECT_EQ(broken.err,
              "evc: cannot start " + (folder / "app/ffmpeg") + ": No such file or directory\n");
    EXPECT_FALSE(FileExists(output));

    // The same PATH with ffmpeg beside the program.
    fs::remove(folder / "app/ffmpeg");
    // A link to the real ffmpeg with PATH unchanged. Success shows the folder beside the program
    // is searched even when PATH has no ffmpeg.
    fs::create_symlink(FfmpegPath(), folder / "app/ffmpeg");
    ProcessResult beside = RunProgram(argv, env);
    EXPECT_EQ(beside.exitStatus, 0) << beside.err;
    EXPECT_TRUE(FileExists(output));
}

TEST(RevcErrors, UnusableScriptsAreRefused) {
    TempFolder folder;
    std::string badScript = folder / "VideoFile.avs";
    // One line with CRLF, but without the fps and convertfps arguments of the required form.
    std::ofstream(badScript) << "DirectShowSource(\"/in/show.rm\")\r\n";
    std::string output = folder / "out.mp3";
    // Each pair holds a script path and the exact stderr expected for it. Both cases end with
    // status 2.
    const std::pair<std::string, std::string> cases[] = {
        {badScript, "revc: " + badScript +
                        ": the script is not one line DirectShowSource(\"PATH\", fps=F, "
                        "convertfps=true)\n"},
        {folder / "missing.avs", "revc: cannot read the script '" + (folder / "missing.avs") +
                                     "': No such file or directory\n"},
    };
    for (const auto& [script, message] : cases) {
        std::vector<std::string> argv = {RevcPath(), "-y", "-i", script};
        argv.insert(argv.end(), kMp3Options.begin(), kMp3Options.end());
        argv.push_back(output);
        ProcessResult run = RunProgram(argv);
        EXPECT_EQ(run.exitStatus, 2);
        EXPECT_EQ(run.err, message);
        EXPECT_FALSE(FileExists(output));
    }
    // A script that names a missing source fails as that source would with evc.
    std::ofstream(badScript) << "DirectShowSource(\"" << (folder / "gone.rm")
                             << "\", fps=25, convertfps=true)\r\n";
    std::vector<std::string> argv = {RevcPath(), "-y", "-i", badScript};
    argv.insert(argv.end(), kMp3Options.begin(), kMp3Options.end());
    argv.push_back(output);
    ProcessResult run = RunProgram(argv);
    // Only a nonzero status is required here, as for evc's own missing-input case.
    EXPECT_NE(run.exitStatus, 0);
    EXPECT_NE(run.err.find(folder / "gone.rm: No such file or directory"), std::string::npos)
        << run.err;
    EXPECT_FALSE(FileExists(output));
}

// A signal leaves ffmpeg no word of its own, so evc says which one ended it: here a file size
// limit (RLIMIT_FSIZE, as a full disk would be for a quota) on evc and what it starts.
TEST(EvcErrors, FfmpegEndedByASignalIsSaidAndLeavesNothing) {
    TempFolder folder;
    std::string input = folder / "source.avi";
    MakeClip(input, 10, "160x120", {"-c:v", "mpeg4", "-c:a", "libmp3lame"});
    std::string output = folder / "out.mp3"; // 10 s at 128 kbps: 160 kB
    // prlimit caps each file written at 65536 bytes, well under the 160 kB the output needs.
    // Writing past the cap raises SIGXFSZ in ffmpeg, which starts under the same limit. --core=0
    // stops a core file from being written into the folder when the signal ends it. "--" ends
    // prlimit's own options before evc's argv.
    std::vector<std::string> argv = {clavenor::FindExecutable("prlimit"), "--fsize=65536",
                                     "--core=0", "--"};
    for (const std::string& word : Evc(input, kMp3Options, output))
        argv.push_back(word);

    ProcessResult run = RunProgram(argv);
    // evc lives on to report, and exits with 128 plus the number of the signal that ended ffmpeg.
    EXPECT_EQ(run.exitStatus, 128 + SIGXFSZ);
    EXPECT_NE(run.err.find("evc: ffmpeg was ended by signal " + std::to_string(SIGXFSZ) +
                           " (File size limit exceeded)\n"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(FileExists(output));
    // Only the source may remain, so neither the output nor any partial file is left.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path()))
        EXPECT_EQ(entry.path().filename(), "source.avi") << "left behind";
}
