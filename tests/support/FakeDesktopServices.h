#pragma once
// Test double of IDesktopServices: records what was opened and each power-off request, and
// answers with Succeeds (false: as when xdg-open or systemctl cannot be started).

#include "platform/DesktopServices.h"

#include <vector>

namespace clavenor {

class TFakeDesktopServices : public IDesktopServices {
public:
    bool OpenWithDesktop(const std::string& target) override {
        Opened.push_back(target);
        return Succeeds;
    }
    bool PowerOff() override {
        ++PowerOffRequests;
        return Succeeds;
    }

    bool Succeeds = true;
    std::vector<std::string> Opened;
    int PowerOffRequests = 0;
};

} // namespace clavenor
