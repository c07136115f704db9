#pragma once
// Showing a file in the file manager over the session bus (Qt D-Bus): the freedesktop
// FileManager1 service's ShowItems opens the file's folder with the file selected. Where no
// file manager answers it, or there is no session bus, the folder is opened through
// IDesktopServices instead. UI thread; no call waits for the bus.

#include "platform/DesktopServices.h"
#include "platform/FileManager.h"

#include <QDBusConnection>
#include <QObject>

namespace clavenor {

class TDBusFileManager final : public QObject, public IFileManager {
    Q_OBJECT
public:
    // fallback opens the folder; it is not owned and outlives this object. Uses the session
    // bus, if there is one.
    explicit TDBusFileManager(IDesktopServices& fallback, QObject* parent = nullptr);
    // Uses bus (a test's own connection).
    TDBusFileManager(IDesktopServices& fallback, const QDBusConnection& bus,
                     QObject* parent = nullptr);

    void ShowItem(const std::string& path) override;

    // How long a file manager may take to answer (it may have to start first), in ms.
    static constexpr int kAnswerTimeoutMs = 10000;

private:
    IDesktopServices& fallback_;
    QDBusConnection bus_;
};

} // namespace clavenor
