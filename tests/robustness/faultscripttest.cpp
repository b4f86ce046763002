// A scripted session (sign-in, workspace switch, the session's refreshes, customer, order and inbox reloads,
// a chat opened, a message and a photo sent) against a fake service that answers a seeded share of its requests
// with 5xx, no reply at all, dropped connections, truncated bodies, 401s and invalid JSON. Whatever fails, nothing crashes, a 5xx
// never signs the user out, a sent message is either delivered once or shown failed, no screen stays busy, and
// once the faults stop the same script succeeds and the saved files load.
#include "conversations/apichatservice.h"
#include "conversations/chatviewmodel.h"
#include "conversations/inboxviewmodel.h"
#include "customers/apicustomerservice.h"
#include "customers/customersviewmodel.h"
#include "fakes/demo/demoseed.h"
#include "fakes/faultinjection.h"
#include "media/mediatestsupport.h"
#include "orders/apiorderlistservice.h"
#include "orders/ordersviewmodel.h"
#include "session/sessionsnapshot.h"
#include "session/sessiontestfixture.h"

#include <QFile>

using namespace marovelle;
using namespace marovelle::testing;
using namespace Qt::StringLiterals;
using Fault = marovelle::fakes::FaultInjection::Fault;

namespace {

class FaultScriptTest : public SessionTest, public ::testing::WithParamInterface<quint32> {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        fakes::DemoSeed::install(service, identity);
        requestClock = &limitClock;
        faults = std::make_shared<fakes::FaultInjection>(GetParam(), 0.3, fakes::FaultInjection::all(),
                                                         QList<QByteArray>{"/api/", "/demo-storage/", "/v1/"});
        service.setFaultInjection(faults);
        start();
    }

    void TearDown() override
    {
        service.setFaultInjection(nullptr);
        SessionTest::TearDown();
    }

    void start()
    {
        if (!identityClient)
            identityClient = std::make_unique<RestIdentityClient>(identity.config(), network, keyring, clock);
        identityClient->setTimeLimitClock(&limitClock);
        makeSession();
        session->setInboxLoaded(true);
        session->start();
        ASSERT_TRUE(settle([&] { return session->phase() != Session::Phase::Loading; }));
    }

    // Spins until `condition` holds. A request the fake leaves without reply is let run past its time limit
    // at once, by moving the clock of the client's limits, as 20 s of silence would.
    bool settle(const std::function<bool()>& condition)
    {
        return spinUntil([&] {
            if (condition())
                return true;
            const int unanswered = faults ? faults->count(Fault::PastTimeLimit) : 0;
            if (unanswered > m_expired) {
                m_expired = unanswered;
                limitClock.advance(std::chrono::seconds(21));
            }
            return false;
        });
    }

    // Runs one step's task to its end under settle(); its exception comes out here.
    template<typename T>
    void awaitSettled(QCoro::Task<T> task)
    {
        bool done = false;
        std::exception_ptr error;
        auto run = [&](QCoro::Task<T> work) -> QCoro::Task<> {
            try {
                co_await work;
            } catch (...) {
                error = std::current_exception();
            }
            done = true;
        };
        run(std::move(task));
        // The task refers to this frame: it has to end before the frame does, however long it takes.
        while (!settle([&] { return done; }))
            ADD_FAILURE() << "a step did not end within its time";
        if (error)
            std::rethrow_exception(error);
    }

    // Runs one step to its end: under faults it may fail, it may never hang (await returns or the test's
    // time limit fails it). Returns whether it succeeded.
    template<typename Work>
    bool step(const char* name, Work work)
    {
        const int unauthorizedBefore = faults->count(Fault::Unauthorized);
        const bool signedInBefore = session->phase() == Session::Phase::SignedIn;
        bool ok = true;
        try {
            awaitSettled(work());
        } catch (const std::exception& error) {
            ok = false;
            log.append(QString::fromUtf8(name) + u": "_s + QString::fromUtf8(error.what()));
        }
        // Only the service's refusal of the credentials signs the user out, never a 5xx or a broken reply.
        if (signedInBefore && session->phase() == Session::Phase::SignedOut) {
            EXPECT_GT(faults->count(Fault::Unauthorized), unauthorizedBefore) << name << " signed the user out";
        }
        EXPECT_TRUE(settle([&] { return !session->isBusy(); })) << name << " left the session busy";
        return ok;
    }

    // A view model that ended its reload is not loading any more, and without faults shows its rows.
    template<typename ViewModel>
    void checkSettled(const ViewModel& model, bool clean, const char* name)
    {
        EXPECT_FALSE(model.isLoading()) << name << " stays busy";
        if (clean) {
            EXPECT_FALSE(model.hasError()) << name << ": " << model.errorText().toStdString();
        }
    }

    // The whole script once; `clean`: every step must succeed.
    void runScript(int round, bool clean)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        if (session->phase() != Session::Phase::SignedIn) {
            step("sign-in", [&] { return session->signInWithEmail(fakes::DemoSeed::email(), fakes::DemoSeed::password()); });
            settle([&] { return session->phase() != Session::Phase::Loading; });
            if (session->phase() != Session::Phase::SignedIn) {
                EXPECT_FALSE(clean) << "sign-in failed without faults";
                return;
            }
        }
        const QList<Workspace> workspaces = session->workspaces();
        for (const Workspace& workspace : {workspaces.value(1), workspaces.value(0)}) {
            const bool ok = step("workspace switch", [&] { return session->select(workspace); });
            if (clean) {
                EXPECT_TRUE(ok && session->workspace() && session->workspace()->id == workspace.id);
            }
        }
        const bool refreshed = step("workspace refresh", [&] { return session->refreshWorkspaces(0); })
                               && step("permission refresh", [&] { return session->refreshPermissions(); });
        EXPECT_TRUE(refreshed || !clean);
        if (session->phase() != Session::Phase::SignedIn)
            return;

        APICustomerService customerService(session->api());
        CustomersViewModel customers(customerService);
        step("customer list", [&] { return customers.reload(); });
        checkSettled(customers, clean, "customers");

        APIOrderListService orderService(session->api());
        OrdersViewModel orders(orderService, clock);
        step("order list", [&] { return orders.reload(); });
        checkSettled(orders, clean, "orders");

        auto chats = std::make_shared<APIChatService>(session->api());
        InboxViewModel inbox(chats, cache.get(), u"inbox-fault-script"_s);
        step("inbox", [&] { return inbox.reload(); });
        checkSettled(inbox, clean, "inbox");
        if (inbox.conversations().isEmpty()) {
            EXPECT_FALSE(clean) << "no conversation without faults";
            return;
        }

        ChatViewModel chat(inbox.conversations().first(), chats, cache.get());
        chat.setClock(clock);
        step("chat", [&] { return chat.load(); });
        checkSettled(chat, clean, "chat");

        const QString text = u"Thử lỗi %1 vòng %2"_s.arg(GetParam()).arg(round);
        const qsizetype injectedBeforeSend = faults->injected().size();
        step("send", [&] { return chat.sendText(text); });
        EXPECT_FALSE(chat.sending()->isSending());
        const auto sent = std::count_if(chat.messages().cbegin(), chat.messages().cend(),
                                        [&](const Message& m) { return m.content == text; });
        EXPECT_EQ(sent, 1) << "the message is shown once, delivered or failed";
        for (const Message& message : chat.messages()) {
            if (message.content != text)
                continue;
            EXPECT_FALSE(message.isPending && message.status != MessageStatus::Failed) << "still pending";
            if (clean) {
                EXPECT_NE(message.status, MessageStatus::Failed);
            }
        }
        // Qt's HTTP stack sends a request again by itself when its connection closes before the reply is
        // complete, a POST too, and a connection closed under another request can carry the message's request
        // queued behind it; the service has to tell those copies apart. Apart from that the message goes out once.
        const auto injected = faults->injected().mid(injectedBeforeSend);
        const auto drops = std::count_if(injected.cbegin(), injected.cend(), [](const auto& i) {
            return i.fault == Fault::DroppedConnection || i.fault == Fault::TruncatedBody;
        });
        // A send refused with 401 is sent once more after the token refresh, by design; the refused one was not
        // taken by the service.
        const auto refused = std::count_if(injected.cbegin(), injected.cend(), [](const auto& i) {
            return i.method == "POST" && i.path.endsWith("/messages") && i.fault == Fault::Unauthorized;
        });
        const auto posts = service.requestsTo("POST", u"/api/conversations/*/messages"_s);
        EXPECT_LE(std::count_if(posts.cbegin(), posts.cend(),
                                [&](const fakes::RecordedRequest& r) { return QString::fromUtf8(r.body).contains(text); }),
                  1 + drops + refused)
            << "the app sent the message again on its own; faults: " << injectedOn("/messages").toStdString();

        step("photo", [&] { return chat.sendImage(solidPng(4, 3, Qt::red), u"ảnh.png"_s, u"image/png"_s); });
        EXPECT_FALSE(chat.sending()->isUploading()) << "the upload stays busy";
        EXPECT_FALSE(chat.sending()->isSending());
    }

    QString injectedOn(const QByteArray& suffix) const
    {
        QStringList out;
        for (const auto& injected : faults->injected()) {
            if (injected.path.endsWith(suffix))
                out.append(QString::fromUtf8(injected.method + ' ' + injected.path + ": " + fakes::FaultInjection::name(injected.fault)));
        }
        return out.join(u", "_s);
    }

    // A saved snapshot is whole: it loads, or there is none.
    void checkSavedFiles()
    {
        const QString path = cache->directory() + u'/' + FileListCache::fileNameFor(u"session"_s);
        if (QFile::exists(path)) {
            EXPECT_TRUE(cache->load<SessionSnapshot>(u"session"_s)) << "the saved session does not load";
        }
    }

    ManualClock limitClock;
    int m_expired = 0;
    std::shared_ptr<fakes::FaultInjection> faults;
    QStringList log;
};

} // namespace

TEST_P(FaultScriptTest, SurvivesFaultsAndSucceedsOnceTheyStop)
{
    for (int round = 1; round <= 6; ++round)
        runScript(round, false);
    checkSavedFiles();
    std::map<std::string, int> kinds;
    for (const auto& injected : faults->injected())
        ++kinds[fakes::FaultInjection::name(injected.fault)];
    for (const auto& [kind, count] : kinds)
        RecordProperty(kind, count);
    // Which request meets which fault depends on the order concurrent requests reach the fake, so a seed
    // fixes the share of faults, not their kinds.
    EXPECT_GE(kinds.size(), 2u) << "the seed injected too few kinds of fault to mean much";

    faults->enabled = false;
    runScript(7, true);
    checkSavedFiles();

    // The next start reads what this run saved.
    session.reset();
    identityClient.reset();
    start();
    EXPECT_EQ(session->phase(), Session::Phase::SignedIn);
    EXPECT_TRUE(cache->load<SessionSnapshot>(u"session"_s));
}

INSTANTIATE_TEST_SUITE_P(Seeds, FaultScriptTest, ::testing::Values(7u, 20u, 4242u));
