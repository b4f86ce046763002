#include "fakes/privatebus.h"
#include "foundation/cancellation.h"
#include "identity/keychainsecretstore.h"
#include "testsupport.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/prctl.h>

// GLib's D-Bus headers name a member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

using namespace marovelle;
using namespace marovelle::testing;
using namespace Qt::StringLiterals;

// The keyring library is not built with the sanitizer, so its reads of a freed job go unnoticed and find the
// job's old values. Freed memory is scribbled over in this program instead: such a read then crashes.
extern "C" const char* __asan_default_options();
extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options()
{
    return "max_free_fill_size=4096";
}

namespace {

const QString secretsName = u"org.freedesktop.secrets"_s;

// A Secret Service of the test's own: a private D-Bus session bus and an unlocked gnome-keyring on it, all
// files under a temporary folder, so the developer's own keyring is never touched. The test process talks to
// it through DBUS_SESSION_BUS_ADDRESS, which must be in place before the first keyring job: the keyring
// library connects to the session bus once and keeps that connection.
class PrivateSecretService {
public:
    // Empty when it runs, else why it could not start.
    QString start()
    {
        if (!m_folder.isValid())
            return u"no temporary folder"_s;
        const QString keyringDaemon = QStandardPaths::findExecutable(u"gnome-keyring-daemon"_s);
        if (keyringDaemon.isEmpty())
            return u"gnome-keyring-daemon is not installed (scripts/setup installs it)"_s;
        if (const QString failure = m_bus.start(); !failure.isEmpty())
            return failure;

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"XDG_RUNTIME_DIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "HOME"}) {
            const QString path = m_folder.filePath(QString::fromLatin1(name).toLower());
            QDir().mkpath(path);
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            environment.insert(QString::fromLatin1(name), path);
        }
        // A test that crashes takes its keyring daemon with it (the bus does so by itself).
        m_keyring.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });

        QDBusConnection connection = m_bus.connect(connectionName());
        if (!connection.isConnected())
            return u"cannot connect to the private bus"_s;
        QDBusServiceWatcher watcher(secretsName, connection, QDBusServiceWatcher::WatchForRegistration);
        QSignalSpy registered(&watcher, &QDBusServiceWatcher::serviceRegistered);

        // An empty line is the empty login password: the daemon creates the login keyring unlocked with it
        // and makes it the default collection, so no prompt is ever needed.
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, m_bus.address());
        m_keyring.setProcessEnvironment(environment);
        m_keyring.start(keyringDaemon, {u"--foreground"_s, u"--unlock"_s, u"--components=secrets"_s});
        if (!m_keyring.waitForStarted())
            return u"gnome-keyring-daemon did not start: "_s + m_keyring.errorString();
        m_keyring.write("\n");
        m_keyring.closeWriteChannel();
        if (!connection.interface()->isServiceRegistered(secretsName) && !registered.wait(30000))
            return u"gnome-keyring-daemon did not offer the Secret Service on the private bus"_s;
        if (!spinUntil([&] { return hasDefaultCollection(connection); }, 30000))
            return u"gnome-keyring-daemon has no unlocked default collection"_s;
        return {};
    }

    const QString& address() const { return m_bus.address(); }

    // The keyring goes first; the bus, with the connection to it, after.
    ~PrivateSecretService()
    {
        if (m_keyring.state() != QProcess::NotRunning) {
            m_keyring.terminate();
            if (!m_keyring.waitForFinished())
                m_keyring.kill();
            m_keyring.waitForFinished();
        }
    }

private:
    static QString connectionName() { return u"marovelle-private-secret-service"_s; }

    static bool hasDefaultCollection(QDBusConnection& connection)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(secretsName, u"/org/freedesktop/secrets"_s,
                                                           u"org.freedesktop.Secret.Service"_s, u"ReadAlias"_s);
        call << u"default"_s;
        const QDBusReply<QDBusObjectPath> reply = connection.call(call);
        return reply.isValid() && reply.value().path() != u"/"_s;
    }

    QTemporaryDir m_folder;
    fakes::PrivateBus m_bus;
    QProcess m_keyring;
};

class KeychainSecretStoreTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_service = new PrivateSecretService;
        s_failure = s_service->start();
        if (!s_failure.isEmpty())
            return;
        // Set before the first job: the keyring library picks its backend and its bus only once.
        for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION",
                                 "KDE_FULL_SESSION", "KDE_SESSION_VERSION"})
            s_saved.emplace_back(name, qgetenv(name));
        qputenv("DBUS_SESSION_BUS_ADDRESS", s_service->address().toUtf8());
        for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "KDE_SESSION_VERSION"})
            qunsetenv(name);
    }

    static void TearDownTestSuite()
    {
        // The keyring library reaches the Secret Service through GLib's shared session-bus connection, which
        // raises SIGTERM in the process once its bus goes away (exit-on-close). The bus goes away below while
        // the program's other suites run on, so that connection is closed first, without the exit.
        if (s_failure.isEmpty()) {
            if (GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)) {
                g_dbus_connection_set_exit_on_close(bus, FALSE);
                g_dbus_connection_close_sync(bus, nullptr, nullptr);
                g_object_unref(bus);
            }
        }
        for (const auto& [name, value] : s_saved) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
        s_saved.clear();
        delete s_service;
        s_service = nullptr;
    }

    void SetUp() override
    {
        if (!s_failure.isEmpty())
            GTEST_SKIP() << "no private Secret Service for this test: " << s_failure.toStdString();
    }

    static inline PrivateSecretService* s_service = nullptr;
    static inline QString s_failure;
    static inline std::vector<std::pair<const char*, QByteArray>> s_saved;
};

} // namespace

TEST_F(KeychainSecretStoreTest, WritesReadsOverwritesAndRemovesInTheKeyring)
{
    KeychainSecretStore store(u"marovelle-test"_s);
    const QByteArray first = QByteArray("{\"uid\":\"u1\",\"refreshToken\":\"rt-\xe1\xba\xa1\"}\0\xff", 36);
    const QByteArray second = "rotated";

    EXPECT_EQ(await(store.read(u"identity-session"_s)), std::nullopt);
    await(store.write(u"identity-session"_s, first));
    EXPECT_EQ(await(store.read(u"identity-session"_s)), first);

    // Another store of the same service (the next start of the program) sees it; another key is apart.
    KeychainSecretStore restarted(u"marovelle-test"_s);
    EXPECT_EQ(await(restarted.read(u"identity-session"_s)), first);
    EXPECT_EQ(await(restarted.read(u"other"_s)), std::nullopt);

    await(store.write(u"identity-session"_s, second));
    EXPECT_EQ(await(restarted.read(u"identity-session"_s)), second);

    await(store.remove(u"identity-session"_s));
    EXPECT_EQ(await(store.read(u"identity-session"_s)), std::nullopt);
    await(store.remove(u"identity-session"_s)); // removing what is not there is no error
}

TEST_F(KeychainSecretStoreTest, ACancelledWaitLeavesTheJobToFinishOnItsOwn)
{
    KeychainSecretStore store(u"marovelle-test"_s);
    {
        CancelScope scope;
        scope.launch([&store]() -> QCoro::Task<> { co_await store.write(u"abandoned"_s, "secret"); });
    } // the scope is gone before the keyring answers; the job must neither leak nor call back into the wait
    // The keyring runs its jobs one after the other, so this one sees the abandoned write done.
    EXPECT_EQ(await(store.read(u"abandoned"_s)), QByteArray("secret"));
    await(store.remove(u"abandoned"_s));
}
