#pragma once
// The desktop kept informed of a conversion job: its progress on the program's launcher entry
// (the docks and task managers that show one) and a notification when it ends. The Qt D-Bus
// implementation is platform/ui/DBusDesktopNotifier.h; without a session bus it does nothing.
// UI thread; no call waits for the desktop.

#include <string>

namespace clavenor {

class IDesktopNotifier {
public:
    virtual ~IDesktopNotifier() = default;
    // The job's progress, 0 to 1, shown on the launcher entry until EndJobProgress.
    virtual void ShowJobProgress(double fraction) = 0;
    virtual void EndJobProgress() = 0;
    // A desktop notification from the program; clicking it brings the main window up.
    virtual void Notify(const std::string& summary, const std::string& body) = 0;
};

} // namespace clavenor
