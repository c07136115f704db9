#pragma once
// The desktop notifier over the session bus (Qt D-Bus). The job's progress goes out as the
// LauncherEntry signal that the common docks and task managers read
// (com.canonical.Unity.LauncherEntry.Update, keyed by the program's desktop entry), and
// notifications go to the freedesktop Notifications service; clicking one (its default
// action) emits activated(). Without a session bus, or without a notification service,
// nothing is shown and nothing fails. UI thread; no call waits for the bus.

#include "platform/DesktopNotifier.h"

#include <QDBusConnection>
#include <QObject>
#include <QVariantMap>

namespace clavenor {

class TDBusDesktopNotifier final : public QObject, public IDesktopNotifier {
    Q_OBJECT
public:
    // The launcher entry's key: the desktop entry the program is installed under.
    static constexpr const char* kLauncherEntryUri = "application://clavenor.desktop";

    // Uses the session bus, if there is one.
    explicit TDBusDesktopNotifier(QObject* parent = nullptr);
    // Uses bus (a test's own connection).
    explicit TDBusDesktopNotifier(const QDBusConnection& bus, QObject* parent = nullptr);

    void ShowJobProgress(double fraction) override;
    void EndJobProgress() override;
    void Notify(const std::string& summary, const std::string& body) override;

signals:
    // The user clicked the notification last shown.
    void activated();

private slots:
    void ActionInvoked(uint id, const QString& action);
    void NotificationClosed(uint id, uint reason);

private:
    void SendLauncherUpdate(const QVariantMap& properties);

    QDBusConnection bus_;
    uint shownId_ = 0; // the notification last shown and not closed; 0: none
};

} // namespace clavenor
