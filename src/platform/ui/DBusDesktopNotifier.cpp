/*
 * Sends job progress to the launcher as Update signals and desktop notices as Notify calls on one
 * D-Bus connection, and listens for the notification service's ActionInvoked and
 * NotificationClosed signals. shownId_ ties these together: Notify's asynchronous reply stores the
 * id the service gave, and a later Notify passes that id so the service replaces the notice. A
 * click on the notice's default action emits activated(), and its closing resets the id to 0.
 * Every entry point returns at once when the connection is down.
 */
#include "platform/ui/DBusDesktopNotifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>

namespace clavenor {

namespace {

constexpr const char* kNotifications = "org.freedesktop.Notifications";
constexpr const char* kNotificationsPath = "/org/freedesktop/Notifications";
constexpr const char* kLauncherEntryInterface = "com.canonical.Unity.LauncherEntry";
constexpr const char* kLauncherEntryPath = "/com/canonical/unity/launcherentry/clavenor";

} // namespace

TDBusDesktopNotifier::TDBusDesktopNotifier(QObject* parent)
    : TDBusDesktopNotifier(QDBusConnection::sessionBus(), parent) {}

TDBusDesktopNotifier::TDBusDesktopNotifier(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), bus_(bus) {
    // Without a connection no signals are subscribed, so the slots never run and shownId_ stays 0.
    if (!bus_.isConnected())
        return;
    bus_.connect(kNotifications, kNotificationsPath, kNotifications, "ActionInvoked", this,
                 SLOT(ActionInvoked(uint, QString)));
    bus_.connect(kNotifications, kNotificationsPath, kNotifications, "NotificationClosed", this,
                 SLOT(NotificationClosed(uint, uint)));
}

void TDBusDesktopNotifier::ShowJobProgress(double fraction) {
    SendLauncherUpdate({{"progress", fraction}, {"progress-visible", true}});
}

void TDBusDesktopNotifier::EndJobProgress() {
    SendLauncherUpdate({{"progress", 0.0}, {"progress-visible", false}});
}

void TDBusDesktopNotifier::SendLauncherUpdate(const QVariantMap& properties) {
    if (!bus_.isConnected())
        return;
    QDBusMessage signal =
        QDBusMessage::createSignal(kLauncherEntryPath, kLauncherEntryInterface, "Update");
    // The Update signal carries the launcher entry's key, then a property map holding the progress
    // fraction and whether the bar is shown.
    signal << QString::fromLatin1(kLauncherEntryUri) << properties;
    bus_.send(signal);
}

void TDBusDesktopNotifier::Notify(const std::string& summary, const std::string& body) {
    if (!bus_.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(kNotifications, kNotificationsPath,
                                                       kNotifications, "Notify");
    // A later notice replaces the one still shown rather than piling up.
    call << QStringLiteral("Clavenor") << shownId_ << QString() << QString::fromStdString(summary)
         << QString::fromStdString(body)
         << QStringList{QStringLiteral("default"), QStringLiteral("Show Clavenor")}
         << QVariantMap{{"desktop-entry", QStringLiteral("clavenor")}} << -1;
    // Without a notification service the call fails at once; the answer is only awaited by
    // the event loop, never here.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    // The id is stored only from a valid reply, so a failed call leaves shownId_ unchanged. The
    // watcher deletes itself after its one reply.
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* finished) {
                const QDBusPendingReply<uint> reply = *finished;
                if (reply.isValid())
                    shownId_ = reply.value();
                finished->deleteLater();
            });
}

void TDBusDesktopNotifier::ActionInvoked(uint id, const QString& action) {
    // Id 0 means no notice is tracked, so a click reported with id 0 is never taken for ours.
    // Clicks on other or replaced notices are ignored.
    if (id != 0 && id == shownId_ && action == QLatin1String("default"))
        emit activated();
}

void TDBusDesktopNotifier::NotificationClosed(uint id, uint) {
    // Only the tracked notice's closing clears the id, so the next Notify opens a new notice
    // instead of replacing one.
    if (id == shownId_)
        shownId_ = 0;
}

} // namespace clavenor
