#pragma once
// Test doubles of IDesktopNotifier and IFileManager: they record every call, in order.

#include "platform/DesktopNotifier.h"
#include "platform/FileManager.h"

#include <string>
#include <vector>

namespace clavenor {

class TFakeDesktopNotifier : public IDesktopNotifier {
public:
    void ShowJobProgress(double fraction) override { Progress.push_back(fraction); }
    void EndJobProgress() override { ++ProgressEnds; }
    void Notify(const std::string& summary, const std::string& body) override {
        Notices.push_back(summary + " | " + body);
    }

    std::vector<double> Progress;     // every fraction shown on the launcher entry
    int ProgressEnds = 0;             // EndJobProgress calls
    std::vector<std::string> Notices; // "summary | body"
};

class TFakeFileManager : public IFileManager {
public:
    void ShowItem(const std::string& path) override { Shown.push_back(path); }
    std::vector<std::string> Shown;
};

} // namespace clavenor
