// cmake --install of this build into temporary prefixes: the program folder, the launcher on
// the PATH, the desktop entry (desktop-file-validate) and the icons; the launcher starts the
// installed program from any folder, after the prefix was moved, and from a copy of its own
// when the installed folder cannot be written; the uninstall script removes what was
// installed and keeps the user's settings and log.

#include "foundation/Spawn.h"
#include "foundation/UniqueFd.h"
#include "shell/FileVersion.h"
#include "sidelibs/SideLibraries.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace clavenor;
using namespace clavenor_test;

namespace {

const std::string kBuild = CLAVENOR_BUILD_DIR;
const char* const kIconSizes[] = {"48x48", "64x64", "128x128", "256x256"};

bool Install(const std::string& prefix) {
    std::string output;
    const int code = RunProgram({"cmake", "--install", kBuild, "--prefix", prefix}, &output);
    EXPECT_EQ(code, 0) << output;
    return code == 0;
}

bool IsExecutableFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & S_IXUSR);
}

// The width of a PNG picture from its header; 0 for anything else.
unsigned PngWidth(const std::string& path) {
    const std::string bytes = ReadWholeFile(path);
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0)
        return 0;
    unsigned width = 0;
    for (int i = 16; i < 20; ++i)
        width = width << 8 | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
    return width;
}

// A program started in the background, killed and reaped when the object goes.
class TBackgroundProgram {
public:
    TBackgroundProgram(std::vector<std::string> arguments, const std::string& folder) {
        TUniqueFd devNull(open("/dev/null", O_WRONLY | O_CLOEXEC));
        TSpawnRequest request;
        request.Arguments = std::move(arguments);
        request.Folder = folder;
        request.StdoutFd = devNull.Get();
        request.StderrFd = devNull.Get();
        request.KillWithParent = true;
        const TSpawnResult result = SpawnChild(request);
        pid_ = result ? result.Pid : -1;
    }
    ~TBackgroundProgram() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    TBackgroundProgram(const TBackgroundProgram&) = delete;
    TBackgroundProgram& operator=(const TBackgroundProgram&) = delete;

    // The executable the process runs once it is expected (it starts as the launcher
    // script), waiting up to 20 s; empty when it ended or never got there.
    std::string WaitForExecutable(const std::string& expected) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        std::string seen;
        while (std::chrono::steady_clock::now() < deadline) {
            std::error_code error;
            seen = fs::read_symlink("/proc/" + std::to_string(pid_) + "/exe", error).string();
            if (seen == expected || waitpid(pid_, nullptr, WNOHANG) == pid_)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return seen;
    }
    std::string CurrentFolder() const {
        std::error_code error;
        return fs::read_symlink("/proc/" + std::to_string(pid_) + "/cwd", error).string();
    }
    bool Running() const {
        int status = 0;
        return pid_ > 0 && waitpid(pid_, &status, WNOHANG) == 0;
    }

private:
    pid_t pid_ = -1;
};

} // namespace

TEST(Install, LaysOutTheProgramFolderTheLauncherTheDesktopEntryAndTheIcons) {
    TempFolder tmp;
    const std::string prefix = tmp.Path() + "prefix with blank";
    ASSERT_TRUE(Install(prefix));
    const std::string program = prefix + "/lib/clavenor/";

    for (const char* name : {"clavenor", "evc", "revc", "uninstall"})
        EXPECT_TRUE(IsExecutableFile(program + name)) << name;
    for (const char* name : {"Res.so", "Form.so", "Help.html"})
        EXPECT_TRUE(fs::is_regular_file(program + name)) << name;
    EXPECT_TRUE(fs::is_directory(program + "Config"));
    EXPECT_NE(ReadWholeFile(program + "Help.html").find("<title>Clavenor Help</title>"),
              std::string::npos);
    // The installed program is the build's: its version, and side libraries that load.
    EXPECT_EQ(ReadFileVersion(program + "clavenor"), CLAVENOR_FILE_VERSION);
    TSideLibraries libraries(program);
    EXPECT_TRUE(libraries.IsUsable(TSideLibraryKind::Res));
    EXPECT_TRUE(libraries.IsUsable(TSideLibraryKind::Form));

    // The launcher names neither the build nor the prefix: it finds the folder from its place.
    const std::string launcher = prefix + "/bin/clavenor";
    EXPECT_TRUE(IsExecutableFile(launcher));
    const std::string script = ReadWholeFile(launcher);
    EXPECT_EQ(script.find(kBuild), std::string::npos);
    EXPECT_EQ(script.find(prefix), std::string::npos);

    // The desktop entry: valid, naming the launcher by its full path, quoted for the blank.
    const std::string entry = prefix + "/share/applications/clavenor.desktop";
    ASSERT_TRUE(fs::is_regular_file(entry));
    std::string verdict;
    EXPECT_EQ(RunProgram({"desktop-file-validate", entry}, &verdict), 0) << verdict;
    EXPECT_EQ(verdict, "");
    const std::string text = ReadWholeFile(entry);
    EXPECT_NE(text.find("\nExec=\"" + launcher + "\" %F\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nIcon=clavenor\n"), std::string::npos);
    EXPECT_NE(text.find("\nName=Clavenor\n"), std::string::npos);
    for (const char* type : {"video/mp4", "video/x-msvideo", "video/quicktime",
                             "application/vnd.rn-realmedia", "video/mpeg", "video/x-ms-wmv"})
        EXPECT_NE(text.find(type), std::string::npos) << type;

    for (const char* size : kIconSizes) {
        const std::string icon = prefix + "/share/icons/hicolor/" + size + "/apps/clavenor.png";
        EXPECT_EQ(PngWidth(icon), static_cast<unsigned>(std::stoi(size))) << icon;
    }
}

TEST(Install, TheLauncherStartsTheInstalledProgramFromAnyFolderAfterTheFolderMoved) {
    TempFolder tmp;
    ASSERT_TRUE(Install(tmp.Path() + "first"));
    // The whole installation moves: the launcher follows its own place.
    fs::rename(tmp.Path() + "first", tmp.Path() + "moved");
    const std::string prefix = tmp.Path() + "moved";
    TBackgroundProgram running({"/usr/bin/env", "PATH=" + prefix + "/bin:/usr/bin:/bin",
                                "QT_QPA_PLATFORM=offscreen", "HOME=" + tmp.Path(), "clavenor"},
                               "/");
    EXPECT_EQ(running.WaitForExecutable(prefix + "/lib/clavenor/clavenor"),
              prefix + "/lib/clavenor/clavenor");
    EXPECT_EQ(running.CurrentFolder(), "/");
    // Started from another folder it found its side libraries: it does not end after the
    // start-up (with a library missing it would show its message and end).
    std::this_thread::sleep_for(std::chrono::seconds(3));
    EXPECT_TRUE(running.Running());
}

TEST(Install, AFolderTheUserCannotWriteRunsFromTheUsersOwnCopy) {
    TempFolder tmp;
    const std::string prefix = tmp.Path() + "system";
    ASSERT_TRUE(Install(prefix));
    const std::string installed = prefix + "/lib/clavenor";
    const std::string home = tmp.Path() + "home";
    fs::create_directory(home);
    // A user who cannot write the installed folder: root can write anything, so the launcher
    // runs as nobody there; anyone else loses the write permission.
    std::vector<std::string> arguments;
    if (geteuid() == 0) {
        fs::permissions(tmp.Path(), fs::perms::owner_all | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read |
                                        fs::perms::others_exec);
        fs::permissions(home, fs::perms::all);
        arguments = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    } else {
        fs::permissions(installed, fs::perms::owner_write, fs::perm_options::remove);
    }
    for (const char* part : {"/usr/bin/env", "-u", "XDG_DATA_HOME"})
        arguments.push_back(part);
    for (const std::string& part :
         {std::string("QT_QPA_PLATFORM=offscreen"), "HOME=" + home, prefix + "/bin/clavenor"})
        arguments.push_back(part);
    const std::string copy = home + "/.local/share/clavenor";
    {
        TBackgroundProgram running(arguments, "/");
        EXPECT_EQ(running.WaitForExecutable(copy + "/clavenor"), copy + "/clavenor");
    }
    fs::permissions(installed, fs::perms::owner_write, fs::perm_options::add);
    for (const char* name : {"evc", "revc", "Res.so", "Form.so", "Help.html"})
        EXPECT_EQ(ReadWholeFile(copy + "/" + name), ReadWholeFile(installed + "/" + name)) << name;
    EXPECT_TRUE(fs::is_directory(copy + "/Config"));
    EXPECT_FALSE(fs::exists(copy + "/uninstall"));
    EXPECT_FALSE(fs::exists(installed + "/log.txt"));
}

TEST(Install, UninstallRemovesWhatWasInstalledAndKeepsTheUsersFiles) {
    TempFolder tmp;
    const std::string prefix = tmp.Path() + "prefix";
    const std::string program = prefix + "/lib/clavenor/";
    ASSERT_TRUE(Install(prefix));
    WriteWholeFile(program + "Config/UserSettings.ini", "[USRInfo]\r\nOutputFolder=/x\r\n");
    WriteWholeFile(program + "log.txt", "Brontel 1/1/26 10:00:00|parameter: ...\r\n");
    // Installing again leaves the user's files alone.
    ASSERT_TRUE(Install(prefix));
    EXPECT_EQ(ReadWholeFile(program + "Config/UserSettings.ini"),
              "[USRInfo]\r\nOutputFolder=/x\r\n");
    EXPECT_TRUE(fs::exists(program + "log.txt"));

    std::string said;
    ASSERT_EQ(RunProgram({"/usr/bin/env", "HOME=" + tmp.Path(), program + "uninstall"}, &said), 0)
        << said;
    for (const char* name :
         {"clavenor", "evc", "revc", "Res.so", "Form.so", "Help.html", "uninstall"})
        EXPECT_FALSE(fs::exists(program + name)) << name;
    EXPECT_FALSE(fs::exists(prefix + "/bin/clavenor"));
    EXPECT_FALSE(fs::exists(prefix + "/share/applications/clavenor.desktop"));
    for (const char* size : kIconSizes)
        EXPECT_FALSE(fs::exists(prefix + "/share/icons/hicolor/" + size + "/apps/clavenor.png"));
    EXPECT_EQ(ReadWholeFile(program + "Config/UserSettings.ini"),
              "[USRInfo]\r\nOutputFolder=/x\r\n");
    EXPECT_TRUE(fs::exists(program + "log.txt"));
    EXPECT_NE(said.find("kept your settings and log in " + prefix + "/lib/clavenor"),
              std::string::npos)
        << said;

    // With nothing of the user's in it, the program folder goes too.
    const std::string other = tmp.Path() + "other";
    ASSERT_TRUE(Install(other));
    ASSERT_EQ(RunProgram({"/usr/bin/env", "HOME=" + tmp.Path(), other + "/lib/clavenor/uninstall"}),
              0);
    EXPECT_FALSE(fs::exists(other + "/lib/clavenor"));
    EXPECT_FALSE(fs::exists(other + "/bin/clavenor"));
}
