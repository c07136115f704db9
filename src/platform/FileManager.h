#pragma once
// Showing a file in the desktop's file manager. The Qt D-Bus implementation is
// platform/ui/DBusFileManager.h.

#include <string>

namespace clavenor {

class IFileManager {
public:
    virtual ~IFileManager() = default;
    // Shows path selected in its folder where the file manager can do that, else opens the
    // folder (IDesktopServices). UI thread; does not wait for the file manager.
    virtual void ShowItem(const std::string& path) = 0;
};

} // namespace clavenor
