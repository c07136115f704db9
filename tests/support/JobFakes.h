#pragma once
// Fakes of the job's window ports and of the command line builder. The windows record what
// the user would see, in order, in one shared list of lines.

#include "engine/JobPorts.h"

#include <functional>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace clavenor {

// How GoogleTest prints an outcome: its text.
inline void PrintTo(const TRowOutcome& outcome, std::ostream* out) {
    *out << "{" << static_cast<int>(outcome.Kind) << " \"" << OutcomeText(outcome) << "\"}";
}

} // namespace clavenor

namespace clavenor::testing {

using TSeen = std::vector<std::string>;

// Builds "<encoder> -y -i "<path>"" with the encoder chosen by the test for each path.
class TFakeBuilder : public IJobCommandBuilder {
public:
    // path -> arguments; the default runs programFolder + "evc" on the path.
    std::function<std::vector<std::string>(const std::string&)> Arguments;
    std::string Folder = "/tmp/out put/"; // the output folder every build reports
    std::string ThrowFor;                 // a path whose build fails
    std::vector<std::string> Built;

    TBuiltCommandLine BuildCommandLine(const std::string& sourcePath) override {
        if (sourcePath == ThrowFor)
            throw std::runtime_error("cannot build " + sourcePath);
        Built.push_back(sourcePath);
        TBuiltCommandLine line;
        line.Arguments = Arguments(sourcePath);
        if (!line.Arguments.empty())
            line.Text = line.Arguments[0] + " -y -i \"" + sourcePath + "\"";
        line.Record.EncoderPath = line.Arguments.empty() ? "" : line.Arguments[0];
        line.Record.InputPath = sourcePath;
        line.Record.OutputFolder = Folder;
        line.StartTime = "00:00:00";
        line.CutDuration = "1";
        if (!line.Arguments.empty()) {
            const std::string name = sourcePath.substr(sourcePath.rfind('/') + 1);
            line.OutputPath = Folder + name.substr(0, name.rfind('.')) + ".mp4";
        }
        return line;
    }
};

class TFakeSources : public IJobSourceList {
public:
    std::vector<TSourceFileRow> List;
    std::map<std::string, TRowOutcome> Outcomes; // by path, as the job left them
    std::vector<TRowOutcome> OutcomeCalls;       // every outcome set, in order
    std::vector<TSourceFileRow> Rows() const override { return List; }
    void SetRowOutcome(const std::string& path, const TRowOutcome& outcome) override {
        Outcomes[path] = outcome;
        OutcomeCalls.push_back(outcome);
    }
    void Add(const std::string& path, bool checked) {
        TSourceFileRow row;
        row.CheckStatus = checked ? "True" : "False";
        row.SourceFileName = path;
        List.push_back(row);
    }
};

class TFakeProgressWindow : public IProgressWindowPort {
public:
    explicit TFakeProgressWindow(TSeen& seen) : Seen(seen) {}
    // Hooks; a hook may clear itself (it runs from a copy).
    std::function<void()> OnShow;   // runs after each Show
    std::function<void()> OnStatus; // runs after each new status text
    bool Visible = false;

    // The window's calls, recorded as the separate steps the user sees.
    void StartFile(const TProgressFile& file) override {
        Files.push_back(file);
        Seen.push_back("position 0");
        Seen.push_back(Visible ? "show" : "show (reset)");
        Visible = true;
        if (auto hook = OnShow)
            hook();
    }
    void Hide() override {
        Seen.push_back("hide");
        Visible = false;
    }
    void ShowOutput(const TProgressPiece& piece) override {
        Pieces.push_back(piece);
        Seen.push_back("status " + piece.Text);
        if (auto hook = OnStatus)
            hook();
        Seen.push_back("file " + piece.File.InputPath);
        Seen.push_back("refresh");
    }
    std::vector<TProgressFile> Files;   // every StartFile's file
    std::vector<TProgressPiece> Pieces; // every piece shown

private:
    TSeen& Seen;
};

// The main window and its two end-of-job switches.
class TFakeMainWindow : public IMainWindowPort, public IPostJobSwitches {
public:
    explicit TFakeMainWindow(TSeen& seen) : Seen(seen) {}
    bool ShowOutputDirectory = false;
    bool Shutdown = false;
    bool Enabled = true;
    bool Active = true; // the user is at the program

    void SetEnabled(bool enabled) override {
        Seen.push_back(enabled ? "enable" : "disable");
        Enabled = enabled;
    }
    bool IsActive() const override { return Active; }
    TPostJobSwitches PostJobSwitches() const override { return {ShowOutputDirectory, Shutdown}; }

private:
    TSeen& Seen;
};

class TFakeMessageBox : public IMessageBoxPort {
public:
    explicit TFakeMessageBox(TSeen& seen) : Seen(seen) {}
    void ShowMessageBox(const std::string& text, TMessageKind kind) override {
        Seen.push_back("message " + std::to_string(static_cast<int>(kind)) + " " + text);
    }

private:
    TSeen& Seen;
};

class TFakeApplication : public IApplicationPort {
public:
    explicit TFakeApplication(TSeen& seen) : Seen(seen) {}
    void EndProgram() override { Seen.push_back("end program"); }

private:
    TSeen& Seen;
};

} // namespace clavenor::testing
