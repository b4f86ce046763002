/*
 * Builds a call engine on in-process fakes and lets QML tests steer it from both ends. The
 * constructor starts the fake service, points an API client at it, and publishes the engine, its
 * clock and the harness itself through EngineServices. The engine gets each page from a factory
 * that also notes it in m_pages, and the newest page is the one that commands() reads and
 * pageEvent() speaks for. Waits run the event loop on the calling thread until a condition holds.
 * Replies are set per route on the service, and reset() puts engine, microphone and routes back
 * between tests.
 */
#include "callharness.h"

#include "api/apiclient.h"
#include "api/authtokenprovider.h"
#include "calls/apicallsservice.h"
#include "calls/callengine.h"
#include "calls/callenginefakes.h"
#include "calls/callsviewmodel.h"
#include "engine/engineservices.h"
#include "fakes/corereplies.h"
#include "fakes/demo/democalls.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

using namespace Qt::StringLiterals;
using marovelle::fakes::CoreReplies;
using marovelle::fakes::FakeReply;

// Kept outside the anonymous namespace because the header forward-declares this class at global
// scope for its shared_ptr member. The coroutine awaits nothing, so the token is there at once.
class HarnessTokens : public marovelle::AuthTokenProvider {
public:
    QCoro::Task<std::optional<QString>> idToken() override { co_return std::optional<QString>(u"token-1"_s); }
};

namespace {

// A recording page that finishes loading as soon as the event loop runs again, as a real page would a moment
// after it was given its document.
class LoadingPage : public marovelle::testing::RecordingCallPage {
public:
    void load(const QString& document, const QUrl& baseUrl) override
    {
        // Recording comes first, and the finish is only posted, so load() returns before the page
        // reports itself loaded. With `this` as context, the timer is dropped if the page dies
        // first.
        RecordingCallPage::load(document, baseUrl);
        QTimer::singleShot(0, this, [this] { finishLoading(); });
    }
};

// Runs the event loop until `done` holds; false after 10 s (a hang, never a timing).
bool spinUntil(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(10000);
    // The condition is tested before the deadline, so one that already holds returns true without
    // running a single event.
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

} // namespace

CallHarness::CallHarness(QQmlEngine* engine)
    : m_tokens(std::make_shared<HarnessTokens>()), m_microphone(std::make_unique<marovelle::testing::FakeMicrophone>())
{
    // The service starts before its base URL is read for the client below.
    m_service.start();
    CoreReplies::install(m_service);
    m_client = std::make_unique<marovelle::APIClient>(m_service.baseUrl(), m_tokens, m_network);
    m_client->setWorkspace(u"ws-own"_s);
    m_engine = std::make_unique<marovelle::CallEngine>(
        [this] {
            auto page = std::make_unique<LoadingPage>();
            // Noted before ownership moves to the engine. The list holds QPointers, so it keeps no
            // page alive and an entry turns null when its page is destroyed.
            m_pages.append(page.get());
            return std::unique_ptr<marovelle::CallPage>(std::move(page));
        },
        *m_microphone, m_clock);
    m_engine->configure(m_client.get(), u"ws-own"_s);

    EngineServices& services = EngineServices::of(engine);
    services.callRequester = this;
    services.callEngine = m_engine.get();
    services.callClock = &m_clock;
}

CallHarness::~CallHarness()
{
    // The engine's and the list's work ends with them, before the client and the service they use.
    m_calls.reset();
    m_engine.reset();
}

QObject* CallHarness::engineObject() const
{
    return m_engine.get();
}

void CallHarness::requestCall(const QString& phone, const QString& name)
{
    // Recorded and announced before any forwarding, so the entry is there even if the engine turns
    // the call down. Phone 0901 and name Lan give "0901|Lan".
    m_requests.append(phone + u'|' + name);
    Q_EMIT requestsChanged();
    if (m_forward)
        m_engine->requestCall(phone, name);
}

QUrl CallHarness::recordingFile(double seconds)
{
    // The name is fixed, so each call overwrites the previous recording and returns the same URL.
    // A failed open or write gives an empty URL.
    const QString path = m_folder.filePath(QStringLiteral("recording.wav"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(marovelle::fakes::DemoCalls::recording(seconds)) < 0)
        return {};
    return QUrl::fromLocalFile(path);
}

void CallHarness::reset()
{
    // Held replies are let go first, so no request from the previous test is still waiting while
    // the engine is brought to rest.
    if (m_rotations)
        m_rotations->release();
    if (m_claims)
        m_claims->release();
    if (m_engine->showMicPrimer())
        m_engine->answerMicPrimer(false);
    // The call is ended through its page, as a real hang-up would be, and pageEvent() runs the
    // event loop so that the engine has its turn before dismiss().
    if (m_engine->isActive())
        pageEvent(u"call"_s, u"ended"_s);
    m_engine->dismiss();
    m_engine->infoObject()->setShowing(false);
    // Mute and speaker have only toggles here, so each is flipped just when it is on; an
    // unconditional toggle would switch it on.
    if (m_engine->isMuted())
        m_engine->toggleMute();
    if (m_engine->isSpeaker())
        m_engine->toggleSpeaker();
    // A binding change forgets the account (and the extension): the next call or sheet asks again.
    m_engine->configure(nullptr, std::nullopt);
    m_engine->configure(m_client.get(), u"ws-own"_s);
    m_microphone->state = marovelle::MicrophoneAccess::Permission::Granted;
    m_microphone->grantOnRequest = true;
    m_microphone->requests = 0;
    // Sets both account routes again, replacing what "off", "fail" or holdRotation() left there.
    serveAccount(u"ok"_s);
    m_claimRefusal.reset();
    m_forward = false;
    m_requests.clear();
    Q_EMIT requestsChanged();
    // Pages of earlier calls may be gone, hence the null check; those still alive lose their
    // commands too.
    for (const auto& page : std::as_const(m_pages)) {
        if (page)
            page->commands.clear();
    }
    // Comes last so that requests the service recorded during the steps above do not count for the
    // next test.
    m_service.clearRequests();
}

void CallHarness::setMicrophone(const QString& state, bool grantOnRequest)
{
    using Permission = marovelle::MicrophoneAccess::Permission;
    // "missing" is accepted as well, and a string that matches none of the three names means
    // Granted.
    m_microphone->state = state == u"denied"_s         ? Permission::Denied
                          : state == u"missing"_s      ? Permission::Missing
                          : state == u"undetermined"_s ? Permission::Undetermined
                                                       : Permission::Granted;
    m_microphone->grantOnRequest = grantOnRequest;
}

int CallHarness::microphoneRequests() const
{
    return m_microphone->requests;
}

bool CallHarness::call(const QString& phone, const QString& name)
{
    const auto calls = [this] {
        const QStringList all = commands();
        return std::count_if(all.cbegin(), all.cend(), [](const QString& c) { return c.startsWith(u"MV.call("_s); });
    };
    // Counted before the request, so a call command left by an earlier call does not end the wait.
    // With one already on the page, the wait needs a second.
    const auto before = calls();
    m_engine->requestCall(phone, name);
    // True also when the engine ends up in "failed"; false means only that the wait timed out. A
    // test that needs a connected call must check the phase as well.
    return spinUntil([&] { return calls() > before || m_engine->phaseName() == u"failed"_s; });
}

bool CallHarness::answer(const QString& dial, const QString& customerPhone, const QString& name)
{
    // Any new command ends this wait, while call() looks for "MV.call(" alone. The claim id is the
    // same for every answer.
    const auto before = commands().size();
    m_engine->answer(marovelle::ClaimedCall{u"claim-1"_s, dial, customerPhone, std::nullopt}, name);
    return spinUntil([&] { return commands().size() > before || m_engine->phaseName() == u"failed"_s; });
}

void CallHarness::pageEvent(const QString& topic, const QString& state, const QString& cause, int code)
{
    // With no page, or once the last one is destroyed, the event is dropped silently.
    if (m_pages.isEmpty() || !m_pages.last())
        return;
    QVariantMap more;
    // An empty cause and a zero code are left out of the map, so the page sends no such key at
    // all.
    if (!cause.isEmpty())
        more.insert(u"cause"_s, cause);
    if (code != 0)
        more.insert(u"code"_s, code);
    m_pages.last()->send(topic, state, more);
    // The engine applies page events on the main thread's next turn.
    QCoreApplication::processEvents();
}

QStringList CallHarness::commands() const
{
    return m_pages.isEmpty() || !m_pages.last() ? QStringList() : m_pages.last()->commands;
}

void CallHarness::advance(int ms)
{
    m_clock.advance(std::chrono::milliseconds(ms));
}

void CallHarness::shiftClock(int ms)
{
    m_clock.setNow(m_clock.now().addMSecs(ms));
}

void CallHarness::serveAccount(const QString& kind)
{
    // "off" changes only the credentials reply and leaves the rotation route as it was. A kind
    // other than "off" or "fail" serves the usable account.
    if (kind == u"off"_s) {
        QJsonObject off = QJsonDocument::fromJson(CoreReplies::pbxJson(CoreReplies::pbxPassword())).object();
        off.insert(u"enabled"_s, false);
        m_service.on("GET", u"/api/pbx/credentials"_s,
                     FakeReply::json(QJsonDocument(off).toJson(QJsonDocument::Compact)));
    } else if (kind == u"fail"_s) {
        const FakeReply failure = FakeReply::json(500, R"({"message":"Tổng đài đang bảo trì"})");
        m_service.on("GET", u"/api/pbx/credentials"_s, failure);
        m_service.on("POST", u"/api/pbx/credentials/rotate"_s, failure);
    } else {
        m_service.on("GET", u"/api/pbx/credentials"_s,
                     FakeReply::json(CoreReplies::pbxJson(CoreReplies::pbxPassword())));
        m_service.on("POST", u"/api/pbx/credentials/rotate"_s,
                     FakeReply::json(CoreReplies::pbxJson(CoreReplies::rotatedPbxPassword())));
    }
}

void CallHarness::holdRotation()
{
    // The gate must exist before the reply that is held by it. Call this after serveAccount("ok"),
    // since that sets the rotation route again without a gate.
    m_rotations = std::make_unique<marovelle::fakes::ReplyGate>();
    m_service.on("POST", u"/api/pbx/credentials/rotate"_s,
                 FakeReply::json(CoreReplies::pbxJson(CoreReplies::rotatedPbxPassword())).heldBy(*m_rotations));
}

void CallHarness::releaseRotation()
{
    if (m_rotations)
        m_rotations->release();
}

void CallHarness::unbind()
{
    // Only the client is taken away; the workspace id stays, unlike the first configure() in
    // reset(), which clears both.
    m_engine->configure(nullptr, u"ws-own"_s);
}

int CallHarness::requestCount(const QString& method, const QString& pathPattern) const
{
    return int(m_service.requestsTo(method.toUtf8(), pathPattern).size());
}

QObject* CallHarness::callsModel()
{
    if (!m_calls) {
        m_calls = std::make_unique<marovelle::CallsViewModel>(std::make_shared<marovelle::APICallsService>(*m_client));
        // QML would otherwise take ownership of a parentless object returned from an invokable,
        // and its garbage collector could delete what m_calls owns.
        QQmlEngine::setObjectOwnership(m_calls.get(), QQmlEngine::CppOwnership);
    }
    return m_calls.get();
}

void CallHarness::serveCalls(const QString& callsJson)
{
    // Takes a bare JSON array and wraps it as {"data":[...]}; text that is not an array serves an
    // empty log.
    m_service.on("GET", u"/api/calls"_s,
                 FakeReply::json(QJsonDocument(QJsonObject{{u"data"_s, QJsonDocument::fromJson(callsJson.toUtf8()).array()}})
                                     .toJson(QJsonDocument::Compact)));
    // The handler reads the refusal and the gate when a claim arrives, so refuseClaims() and
    // holdClaims() work before or after this call.
    m_service.onRequest("POST", u"/api/calls/*/answer"_s, [this](const marovelle::fakes::RecordedRequest& request) {
        // A refusal wins over a hold: it is answered at once even while claims are held.
        if (m_claimRefusal)
            return FakeReply::json(m_claimRefusal->first,
                                   QJsonDocument(QJsonObject{{u"message"_s, m_claimRefusal->second}}).toJson());
        // "/api/calls/c-7/answer" splits into "", "api", "calls", "c-7", "answer", so index 3 is
        // the id and the dial becomes "sip:q-c-7".
        const QString id = QString::fromUtf8(request.path.split('/').value(3));
        FakeReply reply = FakeReply::json(QJsonDocument(QJsonObject{{u"id"_s, id},
                                                                    {u"dial"_s, u"sip:q-"_s + id},
                                                                    {u"customer_phone"_s, u"0901234567"_s},
                                                                    {u"customer_name"_s, u"Khách chờ"_s}})
                                              .toJson(QJsonDocument::Compact));
        return m_claims ? reply.heldBy(*m_claims) : reply;
    });
}

void CallHarness::refuseClaims(int status, const QString& message)
{
    // Applies to every later claim until reset() clears it.
    m_claimRefusal = std::pair{status, message};
}

void CallHarness::holdClaims()
{
    m_claims = std::make_unique<marovelle::fakes::ReplyGate>();
}

void CallHarness::releaseClaims()
{
    if (m_claims) {
        m_claims->release();
        // Dropping the gate makes later claims answer without one until holdClaims() is called
        // again.
        m_claims.reset();
    }
}

void CallHarness::serveRecordings(double seconds)
{
    const QByteArray wav = marovelle::fakes::DemoCalls::recording(seconds);
    m_service.on("GET", u"/recordings/*"_s, FakeReply{200, wav, {{"Content-Type", "audio/wav"}}});
    // Playing takes two requests: this one returns an address such as "<base>/recordings/c-7.wav",
    // and the route above answers that with the same tone for any id.
    m_service.onRequest("GET", u"/api/calls/*/recording"_s, [this](const marovelle::fakes::RecordedRequest& request) {
        const QString id = QString::fromUtf8(request.path.split('/').value(3));
        const QString url = m_service.baseUrl().toString() + u"/recordings/"_s + id + u".wav"_s;
        return FakeReply::json(QJsonDocument(QJsonObject{{u"url"_s, url}}).toJson(QJsonDocument::Compact));
    });
}

void CallHarness::serveDemoLog()
{
    marovelle::fakes::DemoCalls::install(m_service);
}
