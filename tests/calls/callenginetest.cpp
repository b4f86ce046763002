/*
 * Checks the call engine's rules with a page that only records: which commands it sends, when it
 * asks for an account, and what it shows for each page event. A test asks the engine for a call,
 * spins the event loop until the account reply has led to a page or a command, and then plays the
 * page's part by sending events. Commands for a new page wait for its load, so finishLoading()
 * must come before they are read. Time moves only through the manual clock, and the engine owns
 * the pages while the fixture watches them through weak pointers.
 */
#include "api/apitestfixture.h"
#include "callenginefakes.h"
#include "fakes/corereplies.h"
#include "fakes/reportcapture.h"
#include "foundation/clock.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace marovelle;
using marovelle::fakes::CoreReplies;
using marovelle::fakes::FakeReply;
using marovelle::testing::FakeMicrophone;
using marovelle::testing::RecordingCallPage;
using marovelle::testing::spinUntil;

namespace {

// Only the beginning of the command, nine characters long, since the account follows as JSON; the
// call command below is compared whole.
const QString startCommand = u"MV.start("_s;
const QString callCommand = u"MV.call(\"0901234567\")"_s;

QByteArray account(const QString& domain, const QString& password = CoreReplies::pbxPassword(), bool enabled = true)
{
    QJsonObject object{{u"enabled"_s, enabled}, {u"extension"_s, u"101"_s}, {u"sip_user"_s, u"101"_s},
                       {u"password"_s, password}, {u"domain"_s, domain}, {u"wss_url"_s, u"wss://"_s + domain + u"/ws"_s}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

class CallEngineTest : public marovelle::testing::ApiTest {
protected:
    void SetUp() override
    {
        ApiTest::SetUp();
        // Installs the usual replies first; a test that needs another one registers it later for
        // the same path.
        CoreReplies::install(service);
        engine = std::make_unique<CallEngine>(
            [this] {
                // The engine takes ownership of the page. The list keeps a weak pointer, which
                // turns null when the engine deletes it.
                auto page = std::make_unique<RecordingCallPage>();
                pages.append(page.get());
                return page;
            },
            microphone, clock);
        engine->configure(client.get(), u"ws-1"_s);
    }

    // Counts fetches and rotations alike, as both paths start with /api/pbx/. The count shows
    // whether an account was reused or asked for again.
    int pbxRequests() const
    {
        return int(std::count_if(service.requests().cbegin(), service.requests().cend(),
                                 [](const fakes::RecordedRequest& r) { return r.path.startsWith("/api/pbx/"); }));
    }
    // The page built last, or null when none was built or the engine has already deleted it.
    RecordingCallPage* page() const { return pages.isEmpty() ? nullptr : pages.last().data(); }
    // Calls 0901234567 and waits until the page has its commands (loading the first page).
    void callAndLoad()
    {
        // Both counts are taken before the request, so the wait ends on something new: another
        // page, another command on the kept page, or a failed call that reaches no page.
        const qsizetype before = pages.size();
        const int commands = page() ? int(page()->commands.size()) : 0;
        engine->requestCall(u"+84 90 123 4567"_s, u"Lan"_s);
        // A failed assertion here leaves only this helper, not the test that called it.
        ASSERT_TRUE(spinUntil([&] {
            return (pages.size() > before && page()) || (page() && page()->commands.size() > commands)
                   || engine->callPhase().kind() == CallPhase::Kind::Failed;
        }));
        // Only a page built by this call is reported as loaded; a kept page has loaded before and
        // runs its commands at once.
        if (page() && pages.size() > before)
            page()->finishLoading();
    }

    // Granted unless a test changes it, so most calls go straight on to the account.
    FakeMicrophone microphone;
    ManualClock clock;
    // Entries are never removed, so the size counts every page built in the test, including those
    // already deleted.
    QList<QPointer<RecordingCallPage>> pages;
    std::unique_ptr<CallEngine> engine;
};

} // namespace

TEST_F(CallEngineTest, FirstCallQueuesStartAndCallThenFollowsThePage)
{
    EXPECT_EQ(engine->callPhase(), CallPhase::ended()) << "a fresh engine shows no call";
    // The country code becomes a leading zero and the spaces go: +84 90 123 4567 is shown and
    // dialled as 0901234567.
    engine->requestCall(u"+84 90 123 4567"_s, u"Lan"_s);
    EXPECT_EQ(engine->callPhase(), CallPhase::connecting());
    EXPECT_EQ(engine->number(), u"0901234567"_s);
    ASSERT_TRUE(spinUntil([&] { return page() != nullptr; }));
    EXPECT_TRUE(engine->showingCall());
    EXPECT_EQ(page()->html, CallEngine::pageDocument);
    // The page's address comes from the account's domain alone; the port 8089 belongs to the
    // WebSocket address and does not appear in it.
    EXPECT_EQ(page()->base, QUrl(u"https://pbx.tiembanh.vn"_s));
    EXPECT_TRUE(page()->commands.isEmpty()) << "both wait for the load";
    page()->finishLoading();
    ASSERT_EQ(page()->commands.size(), 2);
    EXPECT_TRUE(page()->commands[0].startsWith(startCommand));
    // Cuts the nine characters of "MV.start(" and the closing bracket, leaving the JSON. Comparing
    // objects ignores the key order but still catches a missing or extra key.
    const QJsonObject payload = QJsonDocument::fromJson(page()->commands[0].mid(9).chopped(1).toUtf8()).object();
    EXPECT_EQ(payload, (QJsonObject{{u"wss"_s, u"wss://pbx.tiembanh.vn:8089/ws"_s}, {u"domain"_s, u"pbx.tiembanh.vn"_s},
                                    {u"ext"_s, u"101"_s}, {u"password"_s, CoreReplies::pbxPassword()},
                                    {u"stun"_s, QJsonArray{u"stun:stun.l.google.com:19302"_s}}}));
    EXPECT_EQ(page()->commands[1], callCommand);
    EXPECT_EQ(engine->info().extensionNumber(), u"101"_s);

    page()->send(u"call"_s, u"calling"_s);
    page()->send(u"call"_s, u"ringing"_s);
    EXPECT_EQ(engine->callPhase(), CallPhase::ringing());
    // Moves the clock between ringing and connected, so a connection time taken when the call was
    // requested would not match.
    clock.advance(5s);
    page()->send(u"call"_s, u"connected"_s);
    EXPECT_EQ(engine->connectedAt(), clock.now());
    page()->send(u"call"_s, u"ended"_s);
    EXPECT_EQ(engine->callPhase(), CallPhase::ended());
    EXPECT_FALSE(engine->connectedAt().has_value());
    EXPECT_TRUE(engine->showingCall()) << "closes a second later";
    // Checks both sides of the one second limit: still shown at 999 ms, gone at 1000 ms.
    clock.advance(999ms);
    EXPECT_TRUE(engine->showingCall());
    clock.advance(1ms);
    EXPECT_FALSE(engine->showingCall());

    // The second call in the same workspace: no request, no start, only the call.
    engine->requestCall(u"0901234567"_s, u"Lan"_s);
    // Two commands from the first call plus one. A repeated start would make it four.
    ASSERT_TRUE(spinUntil([&] { return page()->commands.size() == 3; }));
    EXPECT_EQ(page()->commands[2], callCommand);
    EXPECT_EQ(pbxRequests(), 1);
    EXPECT_EQ(pages.size(), 1);
}

TEST_F(CallEngineTest, NumbersThatCannotBeDialledAndRunningCalls)
{
    // A missing number and one that cannot be dialled are dropped quietly: no phase change and no
    // failure screen.
    engine->requestCall(std::nullopt, u"A"_s);
    engine->requestCall(u"1234 5678"_s, u"A"_s);
    EXPECT_EQ(engine->callPhase(), CallPhase::ended());
    EXPECT_FALSE(engine->showingCall());

    callAndLoad();
    engine->minimize();
    engine->setShowingCall(false);
    // A request during a running call only brings the call back into view; it changes neither the
    // number nor the minimized state.
    engine->requestCall(u"0912345678"_s, u"B"_s);
    EXPECT_TRUE(engine->showingCall());
    EXPECT_TRUE(engine->isMinimized()) << "the bubble stays";
    EXPECT_EQ(engine->number(), u"0901234567"_s) << "no second call";

    // A claim's target is dialled, escaped, while its number (raw when not dialable) shows.
    page()->send(u"call"_s, u"ended"_s);
    // The target holds a quote and a backslash, which would break out of the script string if they
    // were not escaped: a"b\c is sent as a\"b\\c.
    engine->answer(ClaimedCall{u"c1"_s, u"a\"b\\c"_s, u"1234 5678"_s, std::nullopt}, u"Khách"_s);
    EXPECT_EQ(engine->number(), u"1234 5678"_s);
    ASSERT_TRUE(spinUntil([&] { return page()->commands.last().startsWith(u"MV.call"_s); }));
    EXPECT_EQ(page()->commands.last(), uR"(MV.call("a\"b\\c"))"_s);
    page()->send(u"call"_s, u"ended"_s);
    // A claim without a number shows an empty text, not its target *81.
    engine->answer(ClaimedCall{u"c2"_s, u"*81"_s, std::nullopt, std::nullopt}, u""_s);
    EXPECT_EQ(engine->number(), u""_s);
}

TEST_F(CallEngineTest, PageEventGuards)
{
    callAndLoad();
    RecordingCallPage* p = page();
    // The steps run in order on one call, so each expected phase is also the starting point of the
    // next row. Moving a row changes what it tests. The code 486.0 is read as a number and gives
    // the busy text, while in the last row the cause is a number and the code is text, so neither
    // is used and the message shows code 0.
    const struct {
        QString t;
        QString s;
        QVariantMap more;
        CallPhase expected;
    } steps[] = {
        {u"call"_s, u"ringing"_s, {}, CallPhase::ringing()},
        {u"call"_s, u"calling"_s, {}, CallPhase::ringing()}, // not after ringing
        {u"call"_s, u"answered"_s, {}, CallPhase::connected()},
        {u"call"_s, u"ringing"_s, {}, CallPhase::connected()},
        {u"call"_s, u"weird"_s, {}, CallPhase::connected()},
        {u"sip"_s, u"ended"_s, {}, CallPhase::connected()},
        {u"call"_s, u"ended"_s, {}, CallPhase::ended()},
        {u"call"_s, u"ringing"_s, {}, CallPhase::ended()},
        {u"call"_s, u"connected"_s, {}, CallPhase::connected()}, // from ended too
        {u"call"_s, u"failed"_s, {{u"code"_s, 486.0}}, CallPhase::failed(u"Số máy đang bận."_s)},
        {u"call"_s, u"ended"_s, {}, CallPhase::failed(u"Số máy đang bận."_s)},
        {u"call"_s, u"failed"_s, {{u"cause"_s, 7}, {u"code"_s, u"404"_s}}, CallPhase::failed(u"Không gọi được (lỗi 0)."_s)},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE((step.t + u' ' + step.s).toStdString());
        p->send(step.t, step.s, step.more);
        EXPECT_EQ(engine->callPhase(), step.expected);
    }
    // Emitted directly because send() would put a text topic in. The first event has a number as
    // its topic, the second has none.
    Q_EMIT p->pageEvent(QVariantMap{{u"t"_s, 1}, {u"s"_s, u"connected"_s}});
    Q_EMIT p->pageEvent(QVariantMap{{u"s"_s, u"connected"_s}});
    EXPECT_EQ(engine->callPhase().kind(), CallPhase::Kind::Failed) << "events without a text topic are ignored";

    engine->setMinimized(true);
    p->send(u"call"_s, u"failed"_s);
    EXPECT_FALSE(engine->isMinimized()) << "a failure shows on the full screen";
    // Five times the delay after which an ended call closes by itself.
    clock.advance(5s);
    EXPECT_TRUE(engine->showingCall()) << "a failed call stays until closed";
}

TEST_F(CallEngineTest, RegistrationFailureAndAccountOfAnotherDomain)
{
    callAndLoad();
    // The page reports a refused registration twice, once for the account and once for the call
    // that was waiting on it.
    page()->send(u"reg"_s, u"failed"_s, {{u"cause"_s, u"registration"_s}, {u"code"_s, 401}});
    page()->send(u"call"_s, u"failed"_s, {{u"cause"_s, u"registration"_s}, {u"code"_s, 401}});
    EXPECT_EQ(engine->failureText(), CallPhase::message(u"registration"_s, 401));
    engine->requestCall(u"0901234567"_s, u"Lan"_s);
    // Two commands from the first call, then a start and a call. After a successful registration
    // the start would have been left out.
    ASSERT_TRUE(spinUntil([&] { return page()->commands.size() == 4; }));
    EXPECT_TRUE(page()->commands[2].startsWith(startCommand)) << "the start is sent again, before the call";
    EXPECT_EQ(page()->commands[3], callCommand);
    page()->send(u"call"_s, u"ended"_s);

    // Another workspace whose PBX has another domain (with a port: the host never matches it).
    service.on("GET", u"/api/pbx/credentials"_s, FakeReply::json(account(u"pbx2.vn:8443"_s)));
    engine->configure(client.get(), u"ws-2"_s);
    // The stop goes out as soon as the binding changes, before the new workspace's account is
    // known.
    EXPECT_EQ(page()->commands.last(), u"MV.stop()"_s);
    // Kept apart because page() will return the new page; the weak pointer shows later that the
    // old one was deleted.
    QPointer<RecordingCallPage> old = page();
    callAndLoad();
    // A page's address is fixed by its domain, so an account of another domain needs a page of its
    // own, which begins with its own start.
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(page()->base, QUrl(u"https://pbx2.vn:8443"_s));
    EXPECT_EQ(page()->commands.size(), 2);
    EXPECT_TRUE(page()->commands[0].startsWith(startCommand));
    ASSERT_TRUE(spinUntil([&] { return old.isNull(); })) << "the old page goes";
}

TEST_F(CallEngineTest, MicrophonePrimer)
{
    // An undecided permission puts the primer in front of the call screen, and the call waits for
    // the member's answer.
    microphone.state = MicrophoneAccess::Permission::Undetermined;
    engine->requestCall(u"0901234567"_s, u"Lan"_s);
    EXPECT_TRUE(engine->showMicPrimer());
    EXPECT_FALSE(engine->showingCall());
    engine->answerMicPrimer(false);
    EXPECT_EQ(engine->callPhase(), CallPhase::ended());
    EXPECT_FALSE(engine->showingCall());
    EXPECT_EQ(microphone.requests, 0) << "no platform prompt";

    // The member says yes but the platform refuses, which leaves the fake in the Denied state that
    // the next request starts from.
    microphone.grantOnRequest = false;
    engine->requestCall(u"0901234567"_s, u"Lan"_s);
    engine->answerMicPrimer(true);
    ASSERT_TRUE(spinUntil([&] { return !engine->isActive(); }));
    EXPECT_TRUE(engine->showingCall());
    EXPECT_EQ(engine->failureText(), CallPhase::message(u"getusermediafailed"_s, 0));
    EXPECT_EQ(microphone.requests, 1);

    // Refused earlier: no primer, the text at once; and the page never built.
    engine->requestCall(u"0901234567"_s, u"Lan"_s);
    EXPECT_FALSE(engine->showMicPrimer());
    EXPECT_EQ(engine->failureText(), CallPhase::message(u"getusermediafailed"_s, 0));
    EXPECT_TRUE(pages.isEmpty());
    // The microphone is settled before anything else, so none of these calls asked for an account.
    EXPECT_EQ(pbxRequests(), 0);

    // A primer nobody answers (sign-out took the overlay away) counts as declined.
    microphone.state = MicrophoneAccess::Permission::Undetermined;
    engine->dismiss();
    engine->requestCall(u"0901234567"_s, u"Lan"_s);
    EXPECT_TRUE(engine->showMicPrimer());
    // reset() must close the open primer too, or a later answer would belong to a call that no
    // longer exists.
    engine->reset();
    EXPECT_FALSE(engine->showMicPrimer());
    EXPECT_EQ(engine->callPhase(), CallPhase::ended());

    // Yes, and the platform agrees: the call goes on.
    engine->configure(client.get(), u"ws-1"_s);
    // The permission is still undecided here, because the primer above was dropped without asking
    // the platform.
    microphone.grantOnRequest = true;
    engine->requestCall(u"0901234567"_s, u"Lan"_s);
    engine->answerMicPrimer(true);
    ASSERT_TRUE(spinUntil([&] { return page() != nullptr; }));
    engine->answerMicPrimer(true); // a second answer only clears the flag
    EXPECT_TRUE(engine->isActive());
}

// No microphone at all and one the system refuses end the call with different texts, whether the platform
// knew it before the primer or only once the member said yes; the page is never built for either.
TEST_F(CallEngineTest, MissingAndRefusedMicrophonesTellTheirOwnText)
{
    using Permission = MicrophoneAccess::Permission;
    const QString missing = CallPhase::message(u"nomicrophone"_s, 0);
    const QString refused = CallPhase::message(u"getusermediafailed"_s, 0);
    // If the two texts were equal, the cases below could not tell the two failures apart.
    ASSERT_NE(missing, refused);
    // The first two rows start from a state the platform already knows; in the last two the state
    // only appears after the request, through refusal.
    const struct {
        const char* name;
        Permission before;
        Permission afterYes;
        QString text;
    } cases[] = {
        {"known missing", Permission::Missing, Permission::Missing, missing},
        {"known refused", Permission::Denied, Permission::Denied, refused},
        {"missing once allowed", Permission::Undetermined, Permission::Missing, missing},
        {"refused once allowed", Permission::Undetermined, Permission::Denied, refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One engine serves all rows, so the failure left by the row before is cleared first.
        engine->dismiss();
        microphone.state = c.before;
        microphone.grantOnRequest = false;
        microphone.refusal = c.afterYes;
        engine->requestCall(u"0901234567"_s, u"Lan"_s);
        // The primer only appears for an undecided permission; in the other rows the call has
        // already failed by now.
        if (c.before == Permission::Undetermined)
            engine->answerMicPrimer(true);
        ASSERT_TRUE(spinUntil([&] { return !engine->isActive(); }));
        EXPECT_TRUE(engine->showingCall());
        EXPECT_EQ(engine->failureText(), c.text);
        EXPECT_TRUE(pages.isEmpty());
    }
}

TEST_F(CallEngineTest, AccountFailuresEndTheCallWithTheirText)
{
    // Each row is one way to end up without a usable account: nobody signed in, calling switched
    // off, an empty domain, and a refusal whose own message is shown as it came.
    const struct {
        const char* name;
        std::optional<FakeReply> reply;
        bool bound;
        QString text;
    } cases[] = {
        {"no client", std::nullopt, false, u"Chưa đăng nhập"_s},
        {"switched off", FakeReply::json(account(u"pbx.vn"_s, u"p"_s, false)), true,
         u"Tổng đài gọi điện chưa được bật cho hệ thống này."_s},
        {"incomplete", FakeReply::json(account(u""_s)), true, u"Chưa lấy được tài khoản gọi. Thử lại sau."_s},
        {"refused", FakeReply::json(403, R"({"message":"Không có quyền"})"), true, u"Không có quyền"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.reply)
            service.on("GET", u"/api/pbx/credentials"_s, *c.reply);
        // The last three rows bind the same workspace. A failed load keeps no account, so each row
        // still fetches its own reply.
        engine->configure(c.bound ? client.get() : nullptr, c.bound ? std::optional(u"ws-1"_s) : std::nullopt);
        engine->requestCall(u"0901234567"_s, u"Lan"_s);
        ASSERT_TRUE(spinUntil([&] { return !engine->isActive(); }));
        EXPECT_EQ(engine->callPhase(), CallPhase::failed(c.text));
        EXPECT_TRUE(engine->showingCall());
        EXPECT_FALSE(engine->info().extensionNumber().has_value());
        engine->dismiss();
    }
    EXPECT_TRUE(pages.isEmpty()) << "no page, no command";
}

TEST_F(CallEngineTest, APlainWebSocketPbxOffThisMachineFailsAtOnce)
{
    const QString refused = u"Địa chỉ tổng đài phải dùng kết nối bảo mật wss:// (ws:// chỉ dùng được với tổng đài trên chính máy này). Hãy nhờ quản trị sửa cấu hình tổng đài."_s;
    const struct {
        const char* name;
        QString address;
        bool starts;
    } cases[] = {
        {"plain ws to the PBX's name", u"ws://pbx.tiembanh.vn:8088/ws"_s, false},
        {"plain ws to a LAN address", u"ws://192.168.1.20:8088/ws"_s, false},
        {"no WebSocket address", u"https://pbx.tiembanh.vn/ws"_s, false},
        {"wss", u"wss://pbx.tiembanh.vn:8089/ws"_s, true},
        {"plain ws to this machine", u"ws://127.0.0.1:5066/ws"_s, true},
    };
    int workspace = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QJsonObject object{{u"enabled"_s, true},           {u"extension"_s, u"101"_s},
                                 {u"sip_user"_s, u"101"_s},      {u"password"_s, u"p"_s},
                                 {u"domain"_s, u"pbx.tiembanh.vn"_s}, {u"wss_url"_s, c.address}};
        service.on("GET", u"/api/pbx/credentials"_s, FakeReply::json(QJsonDocument(object).toJson(QJsonDocument::Compact)));
        // Another workspace each time, so that no account is kept from the case before.
        engine->configure(client.get(), u"ws-%1"_s.arg(++workspace));
        // Returns for both kinds of row, because its wait also ends on a failed call.
        callAndLoad();
        if (!c.starts) {
            EXPECT_EQ(engine->callPhase(), CallPhase::failed(refused));
            EXPECT_TRUE(engine->showingCall());
            EXPECT_TRUE(pages.isEmpty()) << "nothing reaches a page";
            engine->dismiss();
            continue;
        }
        ASSERT_TRUE(page());
        ASSERT_TRUE(spinUntil([&] { return page()->commands.size() >= 2; }));
        const QStringList& commands = page()->commands;
        // Reads from the end of the list, since the second starting row may find the commands of
        // the first still on a kept page.
        EXPECT_TRUE(commands[commands.size() - 2].startsWith(startCommand));
        EXPECT_TRUE(commands[commands.size() - 2].contains(c.address));
        EXPECT_EQ(commands.last(), callCommand);
        EXPECT_TRUE(engine->isActive());
        page()->send(u"call"_s, u"ended"_s);
    }
}

TEST_F(CallEngineTest, ConfigureAndResetOrder)
{
    // Without a page or a call, resetting is harmless even twice, and binding a workspace builds
    // nothing.
    engine->reset();
    engine->reset();
    engine->configure(client.get(), u"ws-1"_s);
    EXPECT_TRUE(pages.isEmpty()) << "nothing before the first call";

    callAndLoad();
    page()->send(u"call"_s, u"connected"_s);
    engine->configure(client.get(), u"ws-1"_s);
    EXPECT_EQ(page()->commands.size(), 2) << "the same binding: nothing sent";
    EXPECT_EQ(engine->info().extensionNumber(), u"101"_s);

    engine->configure(client.get(), u"ws-2"_s);
    // The call is hung up before the account is stopped; mid(2) skips the start and call of the
    // first load.
    EXPECT_EQ(page()->commands.mid(2), (QStringList{u"MV.hangup()"_s, u"MV.stop()"_s}));
    EXPECT_EQ(engine->callPhase(), CallPhase::connected()) << "until the page reports the end";
    // The account belongs to the old workspace and is dropped at once, although its call is still
    // up.
    EXPECT_FALSE(engine->info().extensionNumber().has_value());
    page()->send(u"call"_s, u"ended"_s);

    // The session may reset twice on one sign-out: the page is stopped once.
    engine->configure(client.get(), std::nullopt);
    callAndLoad();
    // Marks where the resets begin, so the commands of the two earlier bindings do not count.
    const qsizetype sent = page()->commands.size();
    engine->reset();
    engine->reset();
    EXPECT_EQ(page()->commands.mid(sent), (QStringList{u"MV.hangup()"_s, u"MV.stop()"_s, u"MV.hangup()"_s}))
        << "the call is still up until the page says so, but the account is stopped once";
    EXPECT_EQ(pages.size(), 1) << "the page is kept";

    // The same workspace while the client comes back counts as a change.
    engine->configure(client.get(), std::nullopt);
    // One fetch for the call in ws-1 and one for the call without a workspace. Changing the
    // binding does not fetch by itself.
    EXPECT_EQ(pbxRequests(), 2);
}

TEST_F(CallEngineTest, RotationStopsThePageAndKeepsTheOldAccountOnFailure)
{
    callAndLoad();
    page()->send(u"call"_s, u"ended"_s);
    service.on("POST", u"/api/pbx/credentials/rotate"_s, FakeReply::json(500, R"({"message":"lỗi"})"));
    fakes::ReportCapture reports;
    // The argument true asks for a rotation, which goes to the POST path instead of fetching the
    // current account.
    marovelle::testing::await(engine->refreshInfoNow(true));
    // The page is stopped even though the rotation failed, while the old account stays in place
    // for the next call.
    EXPECT_EQ(page()->commands.last(), u"MV.stop()"_s);
    EXPECT_EQ(engine->info().error(), u"lỗi"_s);
    EXPECT_FALSE(engine->info().isLoading());
    EXPECT_EQ(engine->info().extensionNumber(), u"101"_s);
    ASSERT_EQ(reports.entries().size(), 1) << "the failed load is reported once";
    EXPECT_EQ(reports.entries().first().extras.value(u"where"_s), u"CallEngine.refreshInfo"_s);

    service.on("POST", u"/api/pbx/credentials/rotate"_s, FakeReply::json(CoreReplies::pbxJson(CoreReplies::rotatedPbxPassword())));
    marovelle::testing::await(engine->refreshInfoNow(true));
    EXPECT_FALSE(engine->info().hasError());
    engine->requestCall(u"0901234567"_s, u"Lan"_s);
    ASSERT_TRUE(spinUntil([&] { return page()->commands.last().startsWith(u"MV.call"_s); }));
    // The start is the command just before the call. It has to be sent again because the rotation
    // stopped the page.
    const QString start = page()->commands[page()->commands.size() - 2];
    EXPECT_TRUE(start.contains(CoreReplies::rotatedPbxPassword())) << "a new start with the new password";
}

TEST_F(CallEngineTest, ALateAccountIsNeverTheNewWorkspacesAndAnotherAccountRestarts)
{
    fakes::ReplyGate gate;
    // The gate holds the old account's reply back until the workspace has changed under the
    // running request.
    service.on("GET", u"/api/pbx/credentials"_s, FakeReply::json(account(u"pbx.vn"_s, u"old"_s)).heldBy(gate));
    engine->requestCall(u"0901234567"_s, u"Lan"_s);
    // The request must have reached the service before the switch; only then is it certain to
    // carry the old reply.
    ASSERT_TRUE(gate.waitForArrivals(1));
    engine->configure(client.get(), u"ws-2"_s);
    service.on("GET", u"/api/pbx/credentials"_s, FakeReply::json(account(u"pbx.vn"_s, u"new"_s)));
    gate.release();
    // The call that asked for the account still goes on with it; the account is just not
    // remembered for the new workspace.
    ASSERT_TRUE(spinUntil([&] { return page() != nullptr; }));
    page()->finishLoading();
    EXPECT_FALSE(engine->info().extensionNumber().has_value()) << "not kept for ws-2";
    page()->send(u"call"_s, u"ended"_s);

    engine->requestCall(u"0901234567"_s, u"Lan"_s);
    // The last command is already a call from before, so the size check is what makes this wait
    // for the second one.
    ASSERT_TRUE(spinUntil([&] { return page()->commands.last().startsWith(u"MV.call"_s) && page()->commands.size() > 2; }));
    EXPECT_EQ(pbxRequests(), 2);
    const QStringList tail = page()->commands.mid(2);
    // Exactly a stop, a start with the new account, and the call, in that order.
    ASSERT_EQ(tail.size(), 3);
    EXPECT_EQ(tail[0], u"MV.stop()"_s) << "the page runs one account";
    EXPECT_TRUE(tail[1].contains(u"\"new\""_s));
}

// Hung up while the account is still on its way: the call ends at once and nothing is dialled when the
// account arrives; the next call goes out as usual.
TEST_F(CallEngineTest, AHangUpBeforeTheAccountArrivedDialsNothing)
{
    fakes::ReplyGate gate;
    service.on("GET", u"/api/pbx/credentials"_s, FakeReply::json(account(u"pbx.vn"_s)).heldBy(gate));
    engine->requestCall(u"0901234567"_s, u"Lan"_s);
    // Waits until the request is really under way, so the hang-up falls between asking for the
    // account and receiving it.
    ASSERT_TRUE(gate.waitForArrivals(1));
    EXPECT_EQ(engine->callPhase().kind(), CallPhase::Kind::Connecting);
    engine->hangUp();
    EXPECT_EQ(engine->callPhase(), CallPhase::ended());
    gate.release();
    // The account is kept although its call is gone, and its arrival is the moment at which a
    // wrong dial would follow.
    ASSERT_TRUE(spinUntil([&] { return engine->info().extensionNumber().has_value(); })) << "the account arrived";
    EXPECT_EQ(engine->callPhase(), CallPhase::ended());
    EXPECT_TRUE(page() == nullptr || !page()->commands.join(u'\n').contains(u"MV.call"_s)) << "nothing dialled";

    service.on("GET", u"/api/pbx/credentials"_s, FakeReply::json(account(u"pbx.vn"_s)));
    callAndLoad();
    ASSERT_TRUE(spinUntil([&] { return page()->commands.contains(callCommand); }));
    // Sending the call command does not move the phase; it stays connecting until the page reports
    // progress.
    EXPECT_EQ(engine->callPhase().kind(), CallPhase::Kind::Connecting);
}

TEST_F(CallEngineTest, ABrokenPageFailsTheCallAndIsReplaced)
{
    engine->requestCall(u"0901234567"_s, u"Lan"_s);
    ASSERT_TRUE(spinUntil([&] { return page() != nullptr; }));
    // Breaks before the load has finished, so the queued start and call were never run.
    page()->breakDown();
    EXPECT_EQ(engine->callPhase(), CallPhase::failed(CallPhase::message(u"Connection Error"_s, 0)));
    // The engine lets go of the broken page at once, so the next call builds another and starts
    // the account there from the beginning.
    EXPECT_EQ(engine->page(), nullptr);
    callAndLoad();
    EXPECT_EQ(pages.size(), 2);
    EXPECT_TRUE(page()->commands[0].startsWith(startCommand));
}

TEST_F(CallEngineTest, ControlsWithoutACall)
{
    QSignalSpy muted(engine.get(), &CallEngine::isMutedChanged);
    // Mute and speaker are plain flags that can be switched before any page exists.
    engine->toggleMute();
    EXPECT_TRUE(engine->isMuted());
    engine->toggleSpeaker();
    engine->toggleSpeaker();
    EXPECT_FALSE(engine->isSpeaker());
    // Asking to show or minimize has no lasting effect without a call: after dismiss() both are
    // off.
    engine->setShowingCall(true);
    engine->dismiss();
    engine->minimize();
    EXPECT_FALSE(engine->showingCall());
    EXPECT_FALSE(engine->isMinimized());
    EXPECT_TRUE(pages.isEmpty());

    callAndLoad();
    engine->toggleMute();
    EXPECT_EQ(page()->commands.last(), u"MV.mute(true)"_s);
    // Three changes: on without a call, off when the new call began, and on again, which is why
    // the page is told true.
    EXPECT_EQ(muted.count(), 3) << "the new call reset it";
    EXPECT_TRUE(engine->isMuted());
}

// These values are placed straight into script commands. Text is quoted and escaped, so a line
// break becomes a backslash and an n; maps and lists become JSON, and a bare number such as 5
// gives null.
TEST(CallEngineJson, EmbeddedValues)
{
    EXPECT_EQ(CallEngine::jsonString(u"a\"b\\c\n"_s), uR"("a\"b\\c\n")"_s);
    EXPECT_EQ(CallEngine::jsonString(QVariantMap{{u"k"_s, 1}}), uR"({"k":1})"_s);
    EXPECT_EQ(CallEngine::jsonString(QVariantList{u"x"_s}), uR"(["x"])"_s);
    EXPECT_EQ(CallEngine::jsonString(5), u"null"_s);
}
