#include "encoder/EncoderProgram.h"

#include "encoder/ChildProcess.h"
#include "encoder/EncoderOptions.h"
#include "encoder/FfmpegCommand.h"
#include "encoder/FfmpegLocator.h"
#include "encoder/OutputFile.h"
#include "encoder/ProgressReport.h"
#include "encoder/SourceProbe.h"
#include "encoder/SourceScript.h"
#include "foundation/ProgramFolder.h"
#include "foundation/UniqueFd.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sstream>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

namespace clavenor {

namespace {

// ffmpeg writes its progress blocks on this descriptor of its own.
constexpr int kChildProgressFd = 3;
constexpr int kUsageError = 2;
constexpr int kCannotRunFfmpeg = 127;
constexpr int kFailed = 1;
constexpr int kNothingEncoded = 1;
// The output was made and kept, but it is much shorter than asked: sysexits' EX_DATAERR,
// since the source holds less than it states; a status of its own, apart from ffmpeg's.
constexpr int kShortOutput = 65;

class Messages {
public:
    explicit Messages(EncoderRole role) : prefix_(RoleName(role) + ": ") {}
    void Say(const std::string& text) const { WriteAll(2, prefix_ + text + "\n"); }

private:
    std::string prefix_;
};

std::string ProgramFolderOrNone() {
    try {
        return ExecutableFolder();
    } catch (const std::exception&) {
        return {};
    }
}

int WaitFor(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// "ffmpeg was ended by signal 25 (File size limit exceeded)".
std::string SignalEndText(int sig) {
    const char* description = ::sigdescr_np(sig);
    return "ffmpeg was ended by signal " + std::to_string(sig) +
           (description ? std::string(" (") + description + ")" : std::string());
}

int ExitStatusOf(int waitStatus) {
    if (WIFEXITED(waitStatus))
        return WEXITSTATUS(waitStatus);
    if (WIFSIGNALED(waitStatus))
        return 128 + WTERMSIG(waitStatus);
    return 1;
}

// Whether this ffmpeg has an encoder of the given name, from its "-encoders" list, whose
// lines read " V..... libxvid   libxvidcore MPEG-4 part 2 (codec mpeg4)".
bool HasEncoder(const std::string& ffmpeg, const std::string& name) {
    TPipe out = OpenPipe();
    TSpawnResult child = SpawnChild(
        ChildRequest(ffmpeg, {"-hide_banner", "-loglevel", "error", "-encoders"}, out.Write.Get()));
    out.Write.Reset();
    if (!child)
        return false;
    std::string text;
    ReadAll(out.Read.Get(), text);
    WaitFor(child.Pid);
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string flags, encoder;
        if (words >> flags >> encoder && encoder == name)
            return true;
    }
    return false;
}

// SIGTERM, SIGINT and SIGHUP end ffmpeg at once, remove the temporary files and then end this
// program by the same signal; SIGCHLD tells that an ffmpeg is done. They are blocked for the
// whole run and arrive on a descriptor that the loops poll, so a Stop at any moment finds
// the temporary files known.
class SignalChannel {
public:
    SignalChannel() {
        // Whoever started evc may have left SIGCHLD ignored, which has the kernel reap the
        // children itself and send no SIGCHLD: evc would wait for ever for ffmpeg's end.
        ::signal(SIGCHLD, SIG_DFL);
        sigemptyset(&set_);
        for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGCHLD})
            sigaddset(&set_, sig);
        ::sigprocmask(SIG_BLOCK, &set_, &previous_);
        fd_.Reset(::signalfd(-1, &set_, SFD_CLOEXEC | SFD_NONBLOCK));
        if (!fd_.Valid())
            throw std::system_error(errno, std::generic_category(), "signalfd");
    }
    ~SignalChannel() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }
    SignalChannel(const SignalChannel&) = delete;
    SignalChannel& operator=(const SignalChannel&) = delete;

    int Fd() const { return fd_.Get(); }

    // The first ending signal received so far, or 0. It is remembered once taken.
    int TakeEndingSignal() {
        signalfd_siginfo info{};
        while (::read(fd_.Get(), &info, sizeof info) == static_cast<ssize_t>(sizeof info))
            if (info.ssi_signo != SIGCHLD && ending_ == 0)
                ending_ = static_cast<int>(info.ssi_signo);
        return ending_;
    }

private:
    sigset_t set_{};
    sigset_t previous_{};
    TUniqueFd fd_;
    int ending_ = 0;
};

[[noreturn]] void EndBySignal(int sig) {
    ::signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(sig);
    ::_exit(128 + sig);
}

// Turns the progress blocks of the ffmpeg runs into the legacy lines. A run goes in stages;
// the runs of one stage work at once (part 0 is the one that writes the video), and their
// figures are shown together: the video's frame and quality, the sizes added up, and the
// time that every part has reached.
class ProgressRelay {
public:
    explicit ProgressRelay(bool hasVideo) : printer_(hasVideo) {}

    // closing: this is the last stage, whose closing block ends the progress.
    void BeginStage(std::size_t parts, bool closing) {
        if (!latest_.empty())
            carried_ = Combined();
        readers_.assign(parts, ProgressBlockReader{});
        latest_.assign(parts, std::nullopt);
        closing_ = closing;
    }

    void Take(std::size_t part, std::string_view bytes) {
        for (const ProgressFigures& block : readers_[part].Feed(bytes)) {
            latest_[part] = block;
            std::string line = printer_.Take(Combined(), ProgressPrinter::Clock::now());
            if (!line.empty())
                WriteAll(1, line);
        }
    }

    // Every part of the stage ended with ffmpeg's closing block that shows no frame and no
    // output time: it wrote an empty file (the time range lay past the end of the source, or
    // had no length), and yet ended with 0.
    bool NothingEncoded() const {
        for (const std::optional<ProgressFigures>& block : latest_)
            if (!block || !block->last || block->frame != 0 ||
                block->outTimeMicroseconds.value_or(0) > 0)
                return false;
        return !latest_.empty();
    }

    // The output time of the stage's closing block(s), in seconds.
    std::optional<double> FinalSeconds() const {
        ProgressFigures combined = Combined();
        if (!combined.last || !combined.outTimeMicroseconds)
            return std::nullopt;
        return static_cast<double>(*combined.outTimeMicroseconds) / 1e6;
    }

    // Ends the last line, so that a terminal keeps it.
    void Finish() {
        if (printer_.PrintedAny())
            WriteAll(1, "\n");
    }

private:
    ProgressFigures Combined() const {
        ProgressFigures shown;
        bool allLast = true;
        for (std::size_t i = 0; i < latest_.size(); ++i) {
            const std::optional<ProgressFigures>& block = latest_[i];
            if (!block) {
                allLast = false;
                continue;
            }
            if (i == 0) {
                shown.frame = block->frame;
                shown.quality = block->quality;
            }
            shown.totalBytes += block->totalBytes;
            if (block->outTimeMicroseconds &&
                (!shown.outTimeMicroseconds ||
                 *block->outTimeMicroseconds < *shown.outTimeMicroseconds))
                shown.outTimeMicroseconds = block->outTimeMicroseconds;
            allLast = allLast && block->last;
        }
        shown.last = closing_ && allLast;
        // A later stage (the join) copies what the first one encoded: its counts start again
        // from nothing, while the line goes on from where the encoding left it.
        if (carried_) {
            shown.frame = std::max(shown.frame, carried_->frame);
            shown.quality = carried_->quality;
            shown.totalBytes = std::max(shown.totalBytes, carried_->totalBytes);
        }
        return shown;
    }

    std::vector<ProgressBlockReader> readers_;
    std::vector<std::optional<ProgressFigures>> latest_;
    bool closing_ = true;
    std::optional<ProgressFigures> carried_;
    ProgressPrinter printer_;
};

// Reads what is in fd now; false at its end or on an error.
bool ReadAvailable(int fd, std::size_t part, ProgressRelay& relay) {
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            relay.Take(part, std::string_view(buffer, static_cast<std::size_t>(n)));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        return n < 0 && errno == EAGAIN;
    }
}

struct StageResult {
    bool started = true;  // false: an ffmpeg could not be started (said here)
    int endingSignal = 0; // a signal asked evc to end; every ffmpeg has been ended
    int exitStatus = 0;   // the first failing run's status, 0 when all succeeded
    int ffmpegSignal = 0; // the signal that ended that run, 0 when it exited
};

// Runs the ffmpeg command lines at once and to their ends, relaying their progress. When one
// fails the others are ended, since their work is of no use any more.
StageResult RunStage(const std::string& ffmpeg, const std::vector<std::vector<std::string>>& runs,
                     ProgressRelay& relay, SignalChannel& signals, const Messages& messages) {
    struct Running {
        pid_t pid = -1;
        TUniqueFd progress;
        bool ended = false;
    };
    StageResult result;
    std::vector<Running> children(runs.size());
    auto endAll = [&] {
        for (Running& child : children)
            if (child.pid > 0 && !child.ended)
                ::kill(child.pid, SIGKILL);
        for (Running& child : children)
            if (child.pid > 0 && !child.ended) {
                WaitFor(child.pid);
                child.ended = true;
            }
    };
    for (std::size_t i = 0; i < runs.size(); ++i) {
        TPipe progress = OpenPipe();
        ::fcntl(progress.Read.Get(), F_SETFL, O_NONBLOCK);
        TSpawnResult child = SpawnChild(ChildRequest(ffmpeg, runs[i], -1, progress.Write.Get()));
        if (!child) {
            messages.Say("cannot start " + ffmpeg + ": " + std::strerror(child.Error));
            endAll();
            result.started = false;
            return result;
        }
        children[i].pid = child.Pid;
        children[i].progress = std::move(progress.Read);
    }

    for (;;) {
        std::vector<pollfd> fds = {{signals.Fd(), POLLIN, 0}};
        std::vector<std::size_t> parts;
        for (std::size_t i = 0; i < children.size(); ++i)
            if (children[i].progress.Valid()) {
                fds.push_back({children[i].progress.Get(), POLLIN, 0});
                parts.push_back(i);
            }
        if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) {
            endAll();
            result.exitStatus = 1;
            return result;
        }
        for (std::size_t k = 1; k < fds.size(); ++k)
            if (fds[k].revents != 0 &&
                !ReadAvailable(children[parts[k - 1]].progress.Get(), parts[k - 1], relay))
                children[parts[k - 1]].progress.Reset();
        if (int sig = signals.TakeEndingSignal(); sig != 0) {
            endAll();
            result.endingSignal = sig;
            return result;
        }
        bool allEnded = true;
        for (std::size_t i = 0; i < children.size(); ++i) {
            Running& child = children[i];
            int status = 0;
            if (!child.ended && ::waitpid(child.pid, &status, WNOHANG) == child.pid) {
                child.ended = true;
                // Whatever ffmpeg wrote before it ended is still in the pipe.
                if (child.progress.Valid())
                    ReadAvailable(child.progress.Get(), i, relay);
                child.progress.Reset();
                int exitStatus = ExitStatusOf(status);
                if (exitStatus != 0 && result.exitStatus == 0) {
                    result.exitStatus = exitStatus;
                    result.ffmpegSignal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
                    endAll();
                }
            }
            allEnded = allEnded && child.ended;
        }
        if (allEnded)
            return result;
    }
}

// The source's length from the start of the cut on, when it is known.
std::optional<double> AvailableSeconds(const EncoderOptions& options,
                                       const std::optional<SourceFacts>& facts) {
    if (!facts || !facts->lengthSeconds)
        return std::nullopt;
    double start = options.startTime ? ClockTextToSeconds(*options.startTime).value_or(0.0) : 0.0;
    return std::max(0.0, *facts->lengthSeconds - start);
}

// A damaged source can make ffmpeg run far past the end (broken time stamps repeat frames
// for ever), so without -t the output is bounded by the probed length. The slack keeps a
// stream that ends a little after the container's stated length whole.
constexpr double kLengthBoundSlackSeconds = 0.5;

// A result shorter than asked by more than this is reported: the larger of one second and
// 5 %, well above the few hundredths by which the ends of audio and video streams differ.
bool MuchShorter(double actual, double expected) {
    return actual < expected - std::max(1.0, 0.05 * expected);
}

std::string Seconds(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// Whether the video and the audio are encoded by two ffmpeg runs at once and then joined
// by a stream copy. ffmpeg 5.1 runs decoding, filtering and both encoders of one output on
// one thread, and its AAC encoder takes about as long as the MPEG-4 one at the presets'
// sizes, so on two cores the two runs take little more than the slower half
// (bench/evc-speed.sh). The join and the second start cost about 0.1 s, which short outputs
// do not win back: timed side by side on 640x480 25 fps sources of 2 to 30 s, alternating,
// the single run was faster at 8 s (0.44 s against 0.55 s, medians of 5) and the two were
// level at 15 s (0.64 s against 0.60 s) on a busy 2-core machine; from 12 s on the two runs
// are used. Audio-only outputs have nothing to share out.
constexpr double kParallelFromSeconds = 12.0;

// Whether two runs may pay, before the source is probed.
bool MayEncodeInParallel(const EncoderOptions& options, std::optional<double> askedSeconds) {
    return !options.noVideo && !options.target && WritesIsoMedia(options) &&
           (!askedSeconds || *askedSeconds >= kParallelFromSeconds);
}

bool EncodeInParallel(const EncoderOptions& options, const std::optional<SourceFacts>& facts,
                      std::optional<double> expectedSeconds) {
    return MayEncodeInParallel(options, expectedSeconds) && facts && facts->hasVideo &&
           facts->hasAudio && expectedSeconds && *expectedSeconds >= kParallelFromSeconds;
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int Run(EncoderRole role, const std::vector<std::string>& args, const Messages& messages) {
    ParsedArguments parsed = ParseEncoderArguments(args);
    if (!parsed.options) {
        messages.Say(parsed.error);
        return kUsageError;
    }
    const EncoderOptions& options = *parsed.options;

    std::optional<SourceScript> script;
    if (role == EncoderRole::Revc) {
        ParsedScript read = ReadSourceScript(options.inputPath);
        if (!read.script) {
            messages.Say(read.error);
            return kUsageError;
        }
        script = read.script;
    }
    // From here on a Stop is taken up between the steps and ends everything this run made.
    SignalChannel signals;

    std::optional<std::string> ffmpeg = FindFfmpeg(ProgramFolderOrNone(), std::getenv("PATH"));
    if (!ffmpeg) {
        messages.Say("ffmpeg not found");
        return kCannotRunFfmpeg;
    }

    // The output is checked before anything is written. The source, whatever the spelling
    // of its path (./, a hard link, a symbolic link), is never the output.
    const std::string& output = options.outputPath;
    const std::string& source = script ? script->sourcePath : options.inputPath;
    if (std::optional<FileIdentity> existing = IdentityOf(output)) {
        if (existing == IdentityOf(source) || existing == IdentityOf(options.inputPath)) {
            messages.Say("the output file is the input file: " + output);
            return kUsageError;
        }
        if (IsFolder(output)) {
            messages.Say(output + ": Is a directory");
            return kFailed;
        }
        if (!options.overwrite) {
            messages.Say("File '" + output + "' already exists (it is kept; -y replaces it)");
            return kFailed;
        }
    }
    RemoveLeftoverTemporaries(FolderOf(output));

    std::optional<double> asked;
    if (options.durationSeconds)
        asked = std::strtod(options.durationSeconds->c_str(), nullptr);
    // The source is probed (about 0.1 s of ffprobe) only where the answer is needed: for
    // the bound and the length to expect without -t, and to choose between one run and two.
    // With -t (Clavenor always gives it) an audio-only output is not probed at all. Only a
    // plain file is probed: a pipe or a device would lose what the probe reads.
    std::optional<SourceFacts> facts;
    if ((!asked || MayEncodeInParallel(options, asked)) && IsRegularFile(source))
        facts = ProbeSource(*ffmpeg, source);
    // The length asked for: -t, or else the rest of the source. A source that holds less
    // than its container states (cut off, damaged) makes a shorter file, which is reported.
    std::optional<double> expected = asked ? asked : AvailableSeconds(options, facts);

    bool hasXvid = NeedsXvidEncoderCheck(options) && HasEncoder(*ffmpeg, "libxvid");
    bool parallel = EncodeInParallel(options, facts, expected);

    // The finished file first, then the two parts when they are made apart.
    std::vector<TemporaryFile> temporaries;
    for (int i = 0; i < (parallel ? 3 : 1); ++i) {
        int error = 0;
        std::optional<TemporaryFile> made = TemporaryFile::Create(output, i, error);
        if (!made) {
            messages.Say(output + ": " + std::strerror(error));
            return kFailed;
        }
        temporaries.push_back(std::move(*made));
    }
    auto endBy = [&](int sig) {
        temporaries.clear();
        EndBySignal(sig);
    };
    if (int sig = signals.TakeEndingSignal(); sig != 0)
        endBy(sig);

    FfmpegOutput whole;
    whole.path = temporaries[0].Path();
    std::optional<double> available = AvailableSeconds(options, facts);
    if (!asked && available) {
        char text[64];
        std::snprintf(text, sizeof text, "%.3f", *available + kLengthBoundSlackSeconds);
        whole.lengthBound = text;
    }
    ProgressRelay relay(!options.noVideo);
    // Runs one stage; the status to end with when it did not succeed.
    auto stage = [&](const std::vector<std::vector<std::string>>& runs,
                     bool closing) -> std::optional<int> {
        relay.BeginStage(runs.size(), closing);
        StageResult result = RunStage(*ffmpeg, runs, relay, signals, messages);
        if (result.endingSignal != 0) {
            relay.Finish();
            endBy(result.endingSignal);
        }
        if (!result.started) {
            relay.Finish();
            return kCannotRunFfmpeg;
        }
        if (result.exitStatus != 0) {
            relay.Finish();
            // A signal leaves ffmpeg no word of its own: the file size limit's SIGXFSZ, an
            // out-of-memory kill, a crash.
            if (result.ffmpegSignal != 0)
                messages.Say(SignalEndText(result.ffmpegSignal));
            return result.exitStatus;
        }
        if (relay.NothingEncoded()) {
            relay.Finish();
            messages.Say("nothing was encoded: the time range holds no media");
            return kNothingEncoded;
        }
        return std::nullopt;
    };

    if (parallel) {
        FfmpegOutput video = whole, audio = whole;
        video.path = temporaries[1].Path();
        video.streams = StreamSelection::VideoOnly;
        audio.path = temporaries[2].Path();
        audio.streams = StreamSelection::AudioOnly;
        if (std::optional<int> failed =
                stage({BuildFfmpegArguments(options, script, hasXvid, kChildProgressFd, video),
                       BuildFfmpegArguments(options, script, hasXvid, kChildProgressFd, audio)},
                      false))
            return *failed;
        if (std::optional<int> failed = stage(
                {BuildJoinArguments(options, video.path, audio.path, kChildProgressFd, whole.path)},
                true))
            return *failed;
    } else if (std::optional<int> failed =
                   stage({BuildFfmpegArguments(options, script, hasXvid, kChildProgressFd, whole)},
                         true)) {
        return *failed;
    }
    relay.Finish();

    int error = 0;
    switch (MoveIntoPlace(whole.path, output, options.overwrite, error)) {
    case MoveResult::Moved:
        temporaries[0].Forget();
        break;
    case MoveResult::OutputExists:
        messages.Say("File '" + output +
                     "' appeared during the conversion and is kept; the conversion is discarded");
        return kFailed;
    case MoveResult::Failed:
        messages.Say(output + ": " + std::strerror(error));
        return kFailed;
    }

    std::optional<double> made = relay.FinalSeconds();
    if (made && expected && MuchShorter(*made, *expected)) {
        messages.Say("the output is " + Seconds(*made) + " s long, shorter than the " +
                     Seconds(*expected) + " s asked (the source ends early or is damaged)");
        return kShortOutput;
    }
    return 0;
}

} // namespace

int RunEncoder(int argc, char** argv) {
    EnsureStandardDescriptors();
    EncoderRole role = RoleFromProgramName(argc > 0 && argv[0] ? argv[0] : "");
    Messages messages(role);
    try {
        std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
        return Run(role, args, messages);
    } catch (const std::exception& error) {
        messages.Say(error.what());
        return 1;
    }
}

} // namespace clavenor
