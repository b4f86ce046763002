#include "chat/chatcomposerstate.h"
#include "conversations/chatviewmodel.h"
#include "conversations/inboxviewmodel.h"
#include "fakes/demo/demoseed.h"
#include "identity/restidentityclient.h"
#include "printing/escposbuilder.h"
#include "printing/monochromebitmap.h"
#include "conversations/chatcontroller.h"
#include "conversations/inboxcontroller.h"
#include "fakes/memorysecretstore.h"
#include "media/mediadiskcache.h"
#include "orders/orderstatuscatalog.h"
#include "realtime/realtimehub.h"
#include "root/marovelleapp.h"
#include "session/session.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QQmlAbstractUrlInterceptor>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(MarovellePlugin)

using namespace marovelle;
using namespace marovelle::testing;
using namespace Qt::StringLiterals;

namespace {

// Screens made by loaders hang in the item tree, not always in the object tree.
QQuickItem* findItem(QQuickItem* item, const QString& name)
{
    if (!item)
        return nullptr;
    if (item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// The demo service as scripts/run starts it, on a free port, writing the identity configuration that the
// try-out's build ships beside the app.
class DemoService {
public:
    explicit DemoService(const QString& identityConfig, const QStringList& more = {})
    {
        m_process.setProgram(QStringLiteral(MAROVELLE_DEMO_SERVICE));
        m_process.setArguments(QStringList{u"--port"_s, u"0"_s, u"--identity-config"_s, identityConfig} + more);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        if (m_process.waitForStarted() && m_process.waitForReadyRead(30000))
            m_url = QUrl(QString::fromUtf8(m_process.readLine().trimmed()));
    }
    // The port of its receipt printer, from the line that follows the address; 0 when it runs none.
    quint16 printerPort()
    {
        if (!m_process.canReadLine())
            m_process.waitForReadyRead(30000);
        const QString line = QString::fromUtf8(m_process.readLine());
        const QRegularExpressionMatch port = QRegularExpression(u" port (\\d+),"_s).match(line);
        return port.hasMatch() ? quint16(port.captured(1).toUInt()) : 0;
    }
    ~DemoService()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
    }
    const QUrl& url() const { return m_url; }

private:
    QProcess m_process;
    QUrl m_url;
};

QObject* screenOf(QQmlApplicationEngine& engine)
{
    if (engine.rootObjects().isEmpty())
        return nullptr;
    QObject* loader = engine.rootObjects().first()->findChild<QObject*>(u"rootScreen"_s);
    return loader ? loader->property("item").value<QObject*>() : nullptr;
}

bool shows(QQmlApplicationEngine& engine, const QString& screen)
{
    return spinUntil([&] {
        QObject* item = screenOf(engine);
        return item && item->objectName() == screen;
    }, 30000);
}

// Shows the app's window and signs in there with the demo account, until the main view is on screen.
::testing::AssertionResult signInToTheMainView(MarovelleApp& app, QQmlApplicationEngine& engine)
{
    if (!app.showWindow(engine))
        return ::testing::AssertionFailure() << "the window did not show";
    if (!shows(engine, u"loginView"_s))
        return ::testing::AssertionFailure() << "no sign-in screen";
    app.session().startEmailSignIn(fakes::DemoSeed::email(), fakes::DemoSeed::password());
    if (!shows(engine, u"mainView"_s))
        return ::testing::AssertionFailure() << "no main view after signing in";
    return ::testing::AssertionSuccess();
}

// The session's phase at the moment the engine first asked for the main view's file: the root view has it compiled
// while the session completes a sign-in, before the phase says signed in.
class MainViewCompiled final : public QQmlAbstractUrlInterceptor {
public:
    MainViewCompiled(QQmlEngine& engine, const Session& session) : m_session(session)
    {
        engine.addUrlInterceptor(this);
    }
    QUrl intercept(const QUrl& url, DataType type) override
    {
        if (type == QmlFile && url.path().endsWith(u"/shell/MainView.qml"_s) && !phase)
            phase = m_session.phase();
        return url;
    }
    std::optional<Session::Phase> phase;

private:
    const Session& m_session;
};

class TryOutTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    // Work cancelled when the window and the session went away ends from the event loop.
    void TearDown() override
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    MarovelleApp::Bundle bundle(const QUrl& url, const QString& identityConfig)
    {
        // No notification bus: nothing here reaches the machine's own session bus.
        return MarovelleApp::Bundle{url, identityConfig, MonitoringConfig{}, folder.filePath(u"media"_s), &keyring,
                                    std::nullopt};
    }

    QTemporaryDir folder;
    fakes::MemorySecretStore keyring;
};

} // namespace

TEST_F(TryOutTest, TheDemoAccountSignsInToTheMainWindow)
{
    const QString config = folder.filePath(u"GoogleService-Info.plist"_s);
    DemoService service(config);
    ASSERT_TRUE(service.url().isValid()) << "the demo service did not start";
    ASSERT_TRUE(QFile::exists(config));

    MarovelleApp app(bundle(service.url(), config));
    QQmlApplicationEngine engine;
    MainViewCompiled compiled(engine, app.session());
    ASSERT_TRUE(app.showWindow(engine));
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    ASSERT_TRUE(window && window->isVisible());

    ASSERT_TRUE(shows(engine, u"loginView"_s));
    EXPECT_FALSE(screenOf(engine)->findChild<QObject*>(u"configurationWarning"_s)->property("visible").toBool());
    EXPECT_EQ(compiled.phase, std::nullopt) << "nobody signed in: the main view is not compiled";

    app.session().startEmailSignIn(fakes::DemoSeed::email(), fakes::DemoSeed::password());
    ASSERT_TRUE(shows(engine, u"mainView"_s));
    EXPECT_EQ(compiled.phase, Session::Phase::SignedOut) << "compiled while the sign-in was completed";
    QObject* controller = screenOf(engine)->property("controller").value<QObject*>();
    ASSERT_TRUE(controller);
    ASSERT_TRUE(spinUntil([&] { return controller->property("state").toInt() == 3; })); // the shell
    EXPECT_EQ(app.session().workspaceName(), fakes::DemoSeed::ownWorkspaceName());
    auto* items = controller->property("items").value<QObject*>();
    ASSERT_TRUE(items);
    EXPECT_EQ(items->property("count").toInt(), 5); // the owner sees every tab

    // The Chats tab lists the demo conversations, and its first load set the session's flag.
    ASSERT_TRUE(spinUntil([&] {
        QQuickItem* inbox = findItem(qobject_cast<QQuickItem*>(screenOf(engine)), u"conversationList"_s);
        return inbox && inbox->property("count").toInt() >= 10;
    }, 30000));
    // The flag is set once the load has returned, which may be a turn of the event loop after the rows show.
    EXPECT_TRUE(spinUntil([&] { return app.session().inboxLoaded(); }));

    // The application's probe finds the demo MISA channel, so the chat's tools offer the invoice.
    ASSERT_TRUE(spinUntil([&] { return app.session().capabilities().hasMisa().has_value(); }, 30000));
    EXPECT_EQ(app.session().capabilities().hasMisa(), true);

    // The main view loaded the workspace's own statuses into the application's catalog.
    ASSERT_TRUE(spinUntil([&] { return app.orderStatuses().loadedFor() == u"ws-own"_s; }, 30000));
    EXPECT_EQ(app.orderStatuses().title(u"preparing"_s), u"Đang làm bánh"_s);

    // The try-out registers no push device: the test notification reaches none.
    app.session().startTestPush();
    ASSERT_TRUE(spinUntil([&] { return app.session().notice().has_value(); }));
    EXPECT_EQ(*app.session().notice(), u"Máy chủ không gửi được thông báo tới thiết bị nào."_s);

    // The main view runs the realtime hub: the demo service hands out its loopback gateway, which takes it.
    EXPECT_TRUE(spinUntil([&] { return app.realtime().connected(); }, 30000));

    // A demo conversation opens from the inbox with its messages, and a text sent from it is stored.
    QQuickItem* inbox = findItem(qobject_cast<QQuickItem*>(screenOf(engine)), u"inboxScreen"_s);
    ASSERT_TRUE(inbox);
    auto* inboxController = inbox->property("controller").value<InboxController*>();
    ASSERT_TRUE(inboxController && inboxController->model());
    const QString conversationId = inboxController->model()->conversations().first().id;
    inboxController->open(conversationId);
    QQuickItem* chat = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        chat = findItem(inbox, u"chatView"_s);
        return chat != nullptr;
    }, 30000));
    auto* chatController = chat->property("controller").value<ChatController*>();
    ASSERT_TRUE(chatController && chatController->model());
    ASSERT_TRUE(spinUntil([&] { return !chatController->model()->messages().isEmpty(); }, 30000));
    auto* composer = chat->property("composer").value<ChatComposerState*>();
    ASSERT_TRUE(composer);
    composer->setDraft(u"  Dạ shop đây ạ "_s);
    composer->sendDraft();
    ASSERT_EQ(composer->draft(), QString()) << "sent";
    EXPECT_TRUE(spinUntil([&] {
        const QList<Message>& messages = chatController->model()->messages();
        return !messages.isEmpty() && messages.last().content == u"Dạ shop đây ạ"_s && !messages.last().isPending
               && !MessageListModel::isLocal(messages.last());
    }, 30000));
}

// What the QML engine and Qt Quick say while a test runs: warnings of a screen's code (a file and line of a
// .qml file, a binding loop, an unknown property, an item made outside any scene).
class QmlWarnings {
public:
    QmlWarnings()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&QmlWarnings::handle);
    }
    ~QmlWarnings()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    const QStringList& lines() const { return m_lines; }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        const QString category = QString::fromUtf8(context.category ? context.category : "");
        const bool fromQml = text.contains(u".qml:"_s) || text.contains(u"Binding loop"_s)
                             || text.contains(u"graphics scene"_s) || category == u"qml"_s || category == u"js"_s
                             || category.startsWith(u"qt.qml"_s) || category.startsWith(u"qt.quick"_s);
        if (type != QtDebugMsg && type != QtInfoMsg && fromQml && s_current)
            s_current->m_lines.append(text);
        if (s_current && s_current->m_previous)
            s_current->m_previous(type, context, text);
    }

    static inline QmlWarnings* s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    QStringList m_lines;
};

// Signed in with the demo account, every tab of the main window is opened and shows its rows, and a
// conversation opens: nothing of it makes the QML engine or Qt Quick warn.
TEST_F(TryOutTest, AWalkThroughEveryTabLogsNoQmlWarning)
{
    const QString config = folder.filePath(u"GoogleService-Info.plist"_s);
    DemoService service(config);
    ASSERT_TRUE(service.url().isValid()) << "the demo service did not start";
    QmlWarnings warnings;

    MarovelleApp app(bundle(service.url(), config));
    QQmlApplicationEngine engine;
    ASSERT_TRUE(signInToTheMainView(app, engine));
    auto* mainView = qobject_cast<QQuickItem*>(screenOf(engine));
    QObject* controller = mainView->property("controller").value<QObject*>();
    ASSERT_TRUE(controller);
    ASSERT_TRUE(spinUntil([&] { return controller->property("state").toInt() == 3; }));

    // Each tab with the list that shows it has loaded: its screen and its rows.
    const struct {
        int tab;
        const char16_t* list;
    } tabs[] = {{0, u"conversationList"}, {1, u"chatList"}, {2, u"customerList"}, {3, u"orderList"},
                {4, u"profileList"}};
    for (const auto& tab : tabs) {
        const QString list = QString::fromUtf16(tab.list);
        controller->setProperty("tab", tab.tab);
        EXPECT_TRUE(spinUntil([&] {
            QQuickItem* item = findItem(mainView, list);
            if (!item || !item->isVisible())
                return false;
            const QVariant count = item->property("count"); // the profile's page has no rows to count
            return !count.isValid() || count.toInt() > 0;
        }, 30000)) << qPrintable(list);
    }

    // A conversation of the inbox opens with its messages.
    controller->setProperty("tab", 0);
    QQuickItem* inbox = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (inbox = findItem(mainView, u"inboxScreen"_s)) != nullptr; }, 30000));
    auto* inboxController = inbox->property("controller").value<InboxController*>();
    ASSERT_TRUE(inboxController && inboxController->model());
    ASSERT_TRUE(spinUntil([&] { return !inboxController->model()->conversations().isEmpty(); }, 30000));
    inboxController->open(inboxController->model()->conversations().first().id);
    QQuickItem* chat = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (chat = findItem(inbox, u"chatView"_s)) != nullptr; }, 30000));
    auto* chatController = chat->property("controller").value<ChatController*>();
    ASSERT_TRUE(chatController && chatController->model());
    ASSERT_TRUE(spinUntil([&] { return !chatController->model()->messages().isEmpty(); }, 30000));
    // What the opening laid out is drawn before the check.
    ASSERT_TRUE(spinUntil([&] { return findItem(chat, u"messageList"_s)->property("count").toInt() > 0; }));

    EXPECT_TRUE(warnings.lines().isEmpty()) << qPrintable(warnings.lines().join(u'\n'));
}

TEST_F(TryOutTest, WithoutTheIdentityConfigurationTheSignInScreenWarns)
{
    MarovelleApp app(bundle(QUrl(u"http://127.0.0.1:9"_s), folder.filePath(u"missing.plist"_s)));
    QQmlApplicationEngine engine;
    ASSERT_TRUE(app.showWindow(engine));
    ASSERT_TRUE(shows(engine, u"loginView"_s));
    EXPECT_TRUE(screenOf(engine)->findChild<QObject*>(u"configurationWarning"_s)->property("visible").toBool());
    EXPECT_FALSE(app.session().identityConfigured());
}

TEST_F(TryOutTest, StartUpCutsTheMediaCacheDownToItsLimitInTheBackground)
{
    const QString media = folder.filePath(u"media"_s);
    ASSERT_TRUE(QDir().mkpath(media));
    // Sparse files: their sizes count, their blocks are never written.
    auto make = [&](const QString& name, const QDateTime& used) {
        QFile file(media + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(600'000'000));
        ASSERT_TRUE(file.setFileTime(used, QFileDevice::FileModificationTime));
    };
    make(u"older"_s, QDateTime::currentDateTimeUtc().addDays(-3));
    make(u"newer"_s, QDateTime::currentDateTimeUtc().addSecs(-60));

    MarovelleApp app(bundle(QUrl(u"http://127.0.0.1:9"_s), QString()));
    app.mediaTrim().waitForFinished();
    EXPECT_FALSE(QFile::exists(media + u"/older"_s));
    EXPECT_TRUE(QFile::exists(media + u"/newer"_s));
    EXPECT_LE(app.mediaCache().totalBytes(), MarovelleApp::mediaCacheLimit);
}

// The system's language may be anything (LANG=C.UTF-8 on a fresh machine): the app writes numbers and dates
// the Vietnamese way from its start, and the texts Qt draws itself read in Vietnamese.
TEST_F(TryOutTest, StartUpSpeaksVietnameseWhateverTheSystemSays)
{
    QLocale::setDefault(QLocale::c());
    {
        MarovelleApp app(bundle(QUrl(u"http://127.0.0.1:9"_s), QString()));
        EXPECT_EQ(QLocale().toString(25000), u"25.000"_s);
        EXPECT_EQ(QLocale().toString(QDate(2026, 12, 19), QLocale::ShortFormat), u"19/12/2026"_s);
        const struct {
            const char* context;
            const char* source;
            QString shown;
        } texts[] = {
            {"QPlatformTheme", "Close", u"Đóng"_s},
            {"QPlatformTheme", "Open", u"Mở"_s},
            {"QPlatformTheme", "Cancel", u"Hủy"_s},
            {"QGnomeTheme", "&Close", u"Đóng"_s},
            {"FileDialog", "Filter", u"Bộ lọc"_s},
            {"FileDialog", "File name", u"Tên tệp"_s},
        };
        for (const auto& t : texts) {
            SCOPED_TRACE(t.source);
            EXPECT_EQ(QCoreApplication::translate(t.context, t.source), t.shown);
        }
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Something else"), u"Something else"_s)
            << "a text not in the table stays as Qt wrote it";
    }
    QLocale::setDefault(QLocale(QLocale::Vietnamese, QLocale::Vietnam)); // as the test main left it
}

TEST_F(TryOutTest, ASavedSignInOutlivesARestartOfTheDemoService)
{
    const QString config = folder.filePath(u"GoogleService-Info.plist"_s);
    const QStringList keepTokens{u"--tokens"_s, folder.filePath(u"tokens.json"_s)};
    {
        DemoService service(config, keepTokens);
        ASSERT_TRUE(service.url().isValid()) << "the demo service did not start";
        MarovelleApp app(bundle(service.url(), config));
        QQmlApplicationEngine engine;
        ASSERT_TRUE(signInToTheMainView(app, engine));
    }
    ASSERT_TRUE(keyring.entries.contains(RestIdentityClient::secretKey()));
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();

    // The next run: a new service process (on another port) and the app with the saved session, signed in
    // without asking and able to load its data, so the service took the saved refresh token.
    DemoService again(config, keepTokens);
    ASSERT_TRUE(again.url().isValid()) << "the demo service did not start again";
    MarovelleApp app(bundle(again.url(), config));
    QQmlApplicationEngine engine;
    ASSERT_TRUE(app.showWindow(engine));
    ASSERT_TRUE(shows(engine, u"mainView"_s));
    ASSERT_TRUE(spinUntil([&] { return app.session().inboxLoaded(); }, 30000));
    ASSERT_TRUE(spinUntil([&] {
        QQuickItem* inbox = findItem(qobject_cast<QQuickItem*>(screenOf(engine)), u"conversationList"_s);
        return inbox && inbox->property("count").toInt() >= 10;
    }, 30000));
    EXPECT_EQ(app.session().phase(), Session::Phase::SignedIn);
    EXPECT_TRUE(keyring.entries.contains(RestIdentityClient::secretKey()));
}

TEST_F(TryOutTest, TheDemoPrinterNumbersReceiptsOnAcrossRunsAndWritesTextOnlyForText)
{
    const QString config = folder.filePath(u"GoogleService-Info.plist"_s);
    const QString printed = folder.filePath(u"printed"_s);
    const auto print = [&](const QByteArray& bytes) {
        // The printer of one run on a free port of its own choosing: a port found free here first could be
        // taken by another test before the service listened on it.
        DemoService service(config, {u"--printed"_s, printed, u"--printer-port"_s, u"0"_s});
        EXPECT_TRUE(service.url().isValid()) << "the demo service did not start";
        const quint16 port = service.printerPort();
        EXPECT_NE(port, 0) << "the demo service named no printer port";
        const int before = int(QDir(printed).entryList(QDir::Files).size());
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        EXPECT_TRUE(socket.waitForConnected(30000));
        socket.write(bytes);
        EXPECT_TRUE(socket.waitForBytesWritten(30000));
        socket.disconnectFromHost();
        if (socket.state() != QAbstractSocket::UnconnectedState)
            socket.waitForDisconnected(30000);
        // Written once the printer saw the connection close.
        EXPECT_TRUE(spinUntil([&] { return QDir(printed).entryList(QDir::Files).size() > before; }, 30000));
    };

    EscPosBuilder text;
    text.initialize();
    text.line(u"Banh kem dau x2"_s);
    text.feed(3);
    text.cut();
    print(text.data());

    EscPosBuilder picture;
    picture.initialize();
    picture.raster(MonochromeBitmap::dithered(QByteArray(64 * 24, char(40)), 64, 24));
    picture.feed(3);
    picture.cut();
    print(picture.data());

    // The second run went on from the first one's receipt, and a picture receipt leaves its picture only.
    EXPECT_EQ(QDir(printed).entryList(QDir::Files, QDir::Name),
              (QStringList{u"receipt-001.txt"_s, u"receipt-002-1.png"_s}));
    QFile first(printed + u"/receipt-001.txt"_s);
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_TRUE(first.readAll().contains("Banh kem dau x2"));
}
