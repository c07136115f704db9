/*
 * Asks the file manager, over D-Bus, to show a path with its file selected. When there is no bus
 * connection, or the asynchronous call ends in an error, it opens the path's folder through the
 * desktop services instead. The answer is handled in a watcher callback, so ShowItem returns
 * before the file manager replies.
 */
#include "platform/ui/DBusFileManager.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QStringList>

namespace clavenor {

namespace {

constexpr const char* kFileManager = "org.freedesktop.FileManager1";
constexpr const char* kFileManagerPath = "/org/freedesktop/FileManager1";

// The folder of path, with its trailing "/", as the desktop opens folders.
std::string FolderOf(const std::string& path) {
    // A path with no slash has no folder, and then no fallback is tried: "a.mkv" gives "", and
    // "/v/a.mkv" gives "/v/".
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

TDBusFileManager::TDBusFileManager(IDesktopServices& fallback, QObject* parent)
    : TDBusFileManager(fallback, QDBusConnection::sessionBus(), parent) {}

TDBusFileManager::TDBusFileManager(IDesktopServices& fallback, const QDBusConnection& bus,
                                   QObject* parent)
    : QObject(parent), fallback_(fallback), bus_(bus) {}

void TDBusFileManager::ShowItem(const std::string& path) {
    const std::string folder = FolderOf(path);
    if (!bus_.isConnected()) {
        if (!folder.empty())
            fallback_.OpenWithDesktop(folder);
        return;
    }
    // The path's bytes as they are, percent-encoded: a name that is no valid UTF-8 still names
    // its file.
    const QString uri = QStringLiteral("file://") +
                        QString::fromLatin1(QByteArray::fromStdString(path).toPercentEncoding("/"));
    QDBusMessage call =
        QDBusMessage::createMethodCall(kFileManager, kFileManagerPath, kFileManager, "ShowItems");
    // ShowItems takes a list of URIs and a startup id, which is left empty here.
    call << QStringList{uri} << QString();
    // The file manager gets up to kAnswerTimeoutMs to answer; a timeout comes back as an error and
    // also leads to the folder fallback.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, kAnswerTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, folder](QDBusPendingCallWatcher* finished) {
                if (finished->isError() && !folder.empty())
                    fallback_.OpenWithDesktop(folder);
                finished->deleteLater();
            });
}

} // namespace clavenor
