// A stand-in for the desktop on a private session bus, for the desktop bus tests: it owns the
// freedesktop Notifications service (and, when asked, the FileManager1 service) and listens to
// every LauncherEntry signal, and writes one line per call or signal it receives to a record
// file, flushed at once.
//
// Usage: bus_listener <record file> [--file-manager] [--click]
//   --file-manager  also own org.freedesktop.FileManager1
//   --click         answer each notification with a click on it (its default action)
//
// Once it owns its services and listens, it writes "ready". Lines:
//   Notify app=<name> replaces=<id> summary=<text> body=<text> actions=<a,b> desktop-entry=<e>
//   Update <app uri> progress=<0..1> progress-visible=<true|false>
//   ShowItems <uri>,<uri>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <cstdio>

namespace {

class TRecord {
public:
    explicit TRecord(const QString& path) : file_(path) {
        file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
    }
    void Write(const QString& line) {
        file_.write(line.toUtf8() + "\n");
        file_.flush();
    }

private:
    QFile file_;
};

class TNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    TNotifications(TRecord& record, bool click) : record_(record), click_(click) {}

public slots:
    uint Notify(const QString& app, uint replaces, const QString&, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int) {
        const uint id = replaces != 0 ? replaces : ++lastId_;
        record_.Write(
            QStringLiteral("Notify app=%1 replaces=%2 summary=%3 body=%4 actions=%5 "
                           "desktop-entry=%6")
                .arg(app)
                .arg(replaces)
                .arg(summary, body, actions.join(','), hints.value("desktop-entry").toString()));
        if (click_)
            QTimer::singleShot(50, this, [id] {
                QDBusMessage clicked =
                    QDBusMessage::createSignal("/org/freedesktop/Notifications",
                                               "org.freedesktop.Notifications", "ActionInvoked");
                clicked << id << QStringLiteral("default");
                QDBusConnection::sessionBus().send(clicked);
            });
        return id;
    }
    QStringList GetCapabilities() { return {QStringLiteral("actions"), QStringLiteral("body")}; }

private:
    TRecord& record_;
    bool click_;
    uint lastId_ = 0;
};

class TFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    explicit TFileManager(TRecord& record) : record_(record) {}

public slots:
    void ShowItems(const QStringList& uris, const QString&) {
        record_.Write(QStringLiteral("ShowItems ") + uris.join(','));
    }

private:
    TRecord& record_;
};

class TLauncherListener : public QObject {
    Q_OBJECT
public:
    explicit TLauncherListener(TRecord& record) : record_(record) {}

public slots:
    void Update(const QString& app, const QVariantMap& properties) {
        record_.Write(QStringLiteral("Update %1 progress=%2 progress-visible=%3")
                          .arg(app)
                          .arg(properties.value("progress").toDouble())
                          .arg(properties.value("progress-visible").toBool() ? "true" : "false"));
    }

private:
    TRecord& record_;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: bus_listener <record file> [--file-manager] [--click]\n");
        return 2;
    }
    TRecord record(args[1]);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "bus_listener: no session bus\n");
        return 1;
    }
    TNotifications notifications(record, args.contains("--click"));
    TFileManager fileManager(record);
    TLauncherListener launcher(record);
    bool ok = bus.registerObject("/org/freedesktop/Notifications", &notifications,
                                 QDBusConnection::ExportAllSlots) &&
              bus.registerService("org.freedesktop.Notifications") &&
              bus.connect(QString(), QString(), "com.canonical.Unity.LauncherEntry", "Update",
                          &launcher, SLOT(Update(QString, QVariantMap)));
    if (ok && args.contains("--file-manager"))
        ok = bus.registerObject("/org/freedesktop/FileManager1", &fileManager,
                                QDBusConnection::ExportAllSlots) &&
             bus.registerService("org.freedesktop.FileManager1");
    if (!ok) {
        std::fprintf(stderr, "bus_listener: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    record.Write("ready");
    return app.exec();
}

#include "bus_listener.moc"
