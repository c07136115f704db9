/*
 * Keeps the screen saver off through asynchronous Inhibit and UnInhibit calls on a bus made at the
 * first Inhibit. wanted_ records what the caller asked for, asking_ marks an Inhibit still
 * awaiting its answer, and cookie_ holds the service's answer. Hold only changes wanted_ and
 * starts the matching call; the answer's handler gives back a cookie that arrives after
 * Hold(false).
 */
#include "preview/ui/ScreenSaverInhibitor.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>

namespace clavenor {

namespace {

const char* const kService = "org.freedesktop.ScreenSaver";
const char* const kPath = "/org/freedesktop/ScreenSaver";
const char* const kInterface = "org.freedesktop.ScreenSaver";

} // namespace

QDBusConnection TScreenSaverInhibitor::SessionBusIfAny() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // Either a named bus address or a socket at $XDG_RUNTIME_DIR/bus counts; an empty
    // XDG_RUNTIME_DIR is not looked at.
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") ||
        (!runtime.isEmpty() && QFileInfo::exists(runtime + "/bus")))
        return QDBusConnection::sessionBus();
    return QDBusConnection(QString()); // not connected
}

TScreenSaverInhibitor::TScreenSaverInhibitor(std::function<QDBusConnection()> bus)
    : makeBus_(std::move(bus)) {}

TScreenSaverInhibitor::~TScreenSaverInhibitor() {
    wanted_ = false;
    UnInhibit();
}

void TScreenSaverInhibitor::Hold(bool held) {
    if (held == wanted_)
        return;
    wanted_ = held;
    if (wanted_)
        Inhibit();
    else
        UnInhibit();
}

void TScreenSaverInhibitor::Inhibit() {
    // A pending call or a held cookie means there is nothing more to ask, so no second Inhibit is
    // sent.
    if (asking_ || cookie_)
        return;
    if (!bus_)
        bus_ = makeBus_();
    // bus_ is kept even when it is not connected, so makeBus_ is asked only once.
    if (!bus_->isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "Inhibit");
    call << QString("Clavenor") << QString("Playing a preview");
    asking_ = true;
    auto* watcher = new QDBusPendingCallWatcher(bus_->asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* answered) {
                answered->deleteLater();
                asking_ = false;
                const QDBusPendingReply<unsigned> reply = *answered;
                if (reply.isError())
                    return; // no such service: nothing to hold off
                cookie_ = reply.value();
                if (!wanted_)
                    UnInhibit(); // playback ended while the call was on its way
            });
}

void TScreenSaverInhibitor::UnInhibit() {
    if (!cookie_ || !bus_)
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "UnInhibit");
    call << *cookie_;
    // NoBlock sends without waiting for an answer, and the cookie is dropped at once.
    bus_->call(call, QDBus::NoBlock);
    cookie_.reset();
}

} // namespace clavenor
