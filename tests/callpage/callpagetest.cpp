/*
 * Places real calls through a registrar with the engine's own web page and checks the phases,
 * address and failure texts that come back. The fixture starts the registrar, loads the page
 * plugin, serves account 1001 from a faked credentials reply and builds the engine on a hand-moved
 * clock. The engine's page registers that account and dials, while a second page may register as
 * 1002 and tell its progress through its title. The tests spin the event loop until the engine's
 * phase or that title changes. The plugin must be loaded before a far page is made, because the
 * far page reads its SIP library from the plugin's resources.
 */
#include "api/apitestfixture.h"
#include "calls/callenginefakes.h"
#include "calls/plugincallpage.h"
#include "fakes/sip/kamailiopeer.h"
#include "foundation/clock.h"
#include "sip/peer/peerenvironment.h"

#include <QFile>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <iostream>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace marovelle;
using marovelle::fakes::FakeReply;
using marovelle::fakes::KamailioPeer;
using marovelle::testing::FakeMicrophone;
using marovelle::testing::spinUntil;

namespace {

// A script of the call page plugin's resources (there once the plugin is loaded).
QString pluginScript(const QString& path)
{
    // A script that cannot be opened gives an empty string. The far page then has no JsSIP, never
    // reaches its "registered" title, and the test stops at its first wait.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The far end: another page running JsSIP as 1002, which answers every call after a moment. Like our own
// bridge it asks for the microphone before its first peer connection: a connection made before that grant
// hides its host address behind an mDNS name, and without an mDNS responder (a test's network namespace)
// gathering never ends and the answer is never sent.
class AnsweringPage {
public:
    AnsweringPage() : m_page(&m_profile)
    {
        // Connected before the document is set, so the script's microphone request finds a
        // listener. Left unanswered, the request would hold back ua.start() and 1002 would never
        // register.
        QObject::connect(&m_page, &QWebEnginePage::featurePermissionRequested, &m_page,
                         [this](const QUrl& origin, QWebEnginePage::Feature feature) {
                             m_page.setFeaturePermission(origin, feature, QWebEnginePage::PermissionGrantedByUser);
                         });
        // arg() binds to the script literal alone, before the +, so a percent sign inside the
        // library's source is not taken for a placeholder.
        const QString script = pluginScript(u":/Call/jssip.min.js"_s) + uR"JS(
            JsSIP.debug.disable();
            var ua = new JsSIP.UA({sockets: [new JsSIP.WebSocketInterface('%1')], uri: 'sip:1002@127.0.0.1',
                                   password: 'secret1002', register: true, session_timers: false});
            ua.on('registered', function () { document.title = 'registered'; });
            ua.on('newRTCSession', function (e) {
              if (e.originator !== 'remote') return;
              document.title = 'ringing';
              setTimeout(function () { e.session.answer({mediaConstraints: {audio: true, video: false}}); }, 500);
              e.session.on('ended', function () { document.title = 'ended'; });
            });
            navigator.mediaDevices.getUserMedia({audio: true}).then(function (stream) {
              stream.getTracks().forEach(function (track) { track.stop(); });
              ua.start();
            });
        )JS"_s.arg(KamailioPeer::wsURL());
        // The https base gives the document a secure origin; Chromium offers
        // navigator.mediaDevices only there.
        m_page.setHtml(u"<html><body><script>"_s + script + u"</script></body></html>"_s, QUrl(u"https://127.0.0.1"_s));
    }
    QString title() const { return m_page.title(); }

private:
    // Declared before the page so that it is destroyed after it: a web engine profile must outlive
    // its pages.
    QWebEngineProfile m_profile;
    QWebEnginePage m_page;
};

// The credentials reply for one registrar user, who is both extension and SIP user. A wrong
// password here is what makes the registration fail in the second test.
QByteArray account(const QString& user, const QString& password)
{
    const QJsonObject object{{u"enabled"_s, true},       {u"extension"_s, user},
                             {u"sip_user"_s, user},      {u"password"_s, password},
                             {u"domain"_s, u"127.0.0.1"_s}, {u"wss_url"_s, KamailioPeer::wsURL()}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

class WebCallPage : public marovelle::testing::ApiTest {
protected:
    void SetUp() override
    {
        // A skip or a failed assertion in SetUp leaves the test body out, but TearDown still runs,
        // so it has to cope with an engine that was never built.
        if (!marovelle::testing::sipPeerUnavailable().isEmpty())
            GTEST_SKIP() << marovelle::testing::sipPeerUnavailable().toStdString();
        ASSERT_TRUE(peer.start()) << peer.error().toStdString();
        // The app's own page, from the plugin that its first call loads; the far end takes the plugin's SIP library.
        ASSERT_TRUE(PluginCallPage::loadPlugin());
        ApiTest::SetUp();
        service.on("GET", u"/api/pbx/credentials"_s, FakeReply::json(account(u"1001"_s, u"secret1001"_s)));
        engine = std::make_unique<CallEngine>(
            [this] {
                // The page gets a callback rather than a value, so the permission is read when the
                // page asks and not when it is built.
                return std::make_unique<PluginCallPage>(
                    [this] { return microphone.permission() == MicrophoneAccess::Permission::Granted; });
            },
            microphone, clock);
        engine->configure(client.get(), u"ws-1"_s);
        // Records each phase name in order, so a test can check the whole path and not only where
        // it ended.
        QObject::connect(engine.get(), &CallEngine::phaseChanged, [this] { phases.append(engine->phaseName()); });
    }
    void TearDown() override
    {
        // The engine goes before the members its callbacks use. Left to the destructor it would
        // outlive phases, which is declared after it and which the phase handler writes to.
        engine.reset();
        if (HasFailure())
            std::cerr << peer.log().right(4000).constData();
    }

    // Dials through a claimed call because a claim's target goes out as given, which lets a short
    // extension such as 1002 be called while 0901234567 is the number shown.
    void dial(const QString& target)
    {
        engine->answer(ClaimedCall{u"c1"_s, target, u"0901234567"_s, std::nullopt}, u"Lan"_s);
    }

    KamailioPeer peer;
    FakeMicrophone microphone;
    ManualClock clock;
    std::unique_ptr<CallEngine> engine;
    QStringList phases;
};

} // namespace

TEST_F(WebCallPage, CallsAnotherPageThroughTheRegistrar)
{
    AnsweringPage callee;
    // The far end has to be registered before the call goes out; otherwise the registrar knows no
    // 1002 and the call fails, as 1003 does in the next test.
    ASSERT_TRUE(spinUntil([&] { return callee.title() == u"registered"_s; }, 60000));
    dial(u"1002"_s);
    // Also stops waiting when the call is over, so a failure is reported at once with its text
    // instead of after the full timeout.
    ASSERT_TRUE(spinUntil([&] { return engine->callPhase() == CallPhase::connected() || !engine->isActive(); }, 60000));
    ASSERT_EQ(engine->callPhase(), CallPhase::connected()) << engine->failureText().toStdString();
    EXPECT_EQ(phases, (QStringList{u"connecting"_s, u"calling"_s, u"ringing"_s, u"connected"_s}));
    EXPECT_TRUE(engine->showingCall());
    EXPECT_EQ(engine->page()->currentUrl().host(), u"127.0.0.1"_s) << engine->page()->currentUrl().toString().toStdString();
    EXPECT_EQ(engine->page()->currentUrl().scheme(), u"https"_s);

    engine->hangUp();
    // The first wait covers our own side; the far page's title then shows that the hang-up crossed
    // the registrar.
    ASSERT_TRUE(spinUntil([&] { return engine->callPhase() == CallPhase::ended(); }, 30000));
    EXPECT_TRUE(spinUntil([&] { return callee.title() == u"ended"_s; }, 30000));
    EXPECT_TRUE(engine->showingCall());
    // The ended call stays on screen until the manual clock has moved one second, however long the
    // waits above took.
    clock.advance(1s);
    EXPECT_FALSE(engine->showingCall());
}

TEST_F(WebCallPage, FailuresReachTheCallScreenWithTheirText)
{
    dial(u"1003"_s); // not registered
    ASSERT_TRUE(spinUntil([&] { return !engine->isActive(); }, 60000));
    EXPECT_EQ(engine->failureText(), u"Số điện thoại không hợp lệ."_s);

    // The account fetched for ws-1 is kept for later calls, so the wrong password is only read
    // once another workspace is bound.
    service.on("GET", u"/api/pbx/credentials"_s, FakeReply::json(account(u"1001"_s, u"wrong"_s)));
    engine->configure(client.get(), u"ws-2"_s);
    engine->dismiss();
    dial(u"1002"_s);
    ASSERT_TRUE(spinUntil([&] { return !engine->isActive(); }, 60000));
    // No page registers 1002 in this test either, but our own registration is refused first, so
    // the text must be the one for 401 and not the one for an unknown number.
    EXPECT_EQ(engine->failureText(), CallPhase::message(u"registration"_s, 401));
}
