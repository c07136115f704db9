#pragma once
// Holds off the screen saver and the monitor's power saving while the preview plays,
// through the freedesktop ScreenSaver service on the session bus (Inhibit / UnInhibit).
// Without a session bus, or without the service, it does nothing and says nothing. The calls
// never block: their answers come back among the UI thread's events.

#include <QDBusConnection>
#include <QObject>

#include <functional>
#include <optional>

namespace clavenor {

class TScreenSaverInhibitor final : public QObject {
public:
    // Connects to the bus that bus gives, at the first Hold(true) (no connection is made
    // while nothing plays). By default the session bus, when the environment names one.
    explicit TScreenSaverInhibitor(std::function<QDBusConnection()> bus = SessionBusIfAny);
    ~TScreenSaverInhibitor() override;

    // True: hold the screen saver off; false: let it come again. Repeats change nothing.
    void Hold(bool held);
    // True while the service holds the screen saver off for us.
    bool Inhibited() const { return cookie_.has_value(); }

    // The session bus when DBUS_SESSION_BUS_ADDRESS or $XDG_RUNTIME_DIR/bus names one; a
    // connection that is not connected otherwise (never a bus started for us).
    static QDBusConnection SessionBusIfAny();

private:
    void Inhibit();
    void UnInhibit();

    std::function<QDBusConnection()> makeBus_;
    std::optional<QDBusConnection> bus_;
    bool wanted_ = false;
    bool asking_ = false; // an Inhibit call is on its way
    std::optional<unsigned> cookie_;
};

} // namespace clavenor
