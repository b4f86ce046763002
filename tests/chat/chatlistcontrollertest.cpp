// Both chats' list controllers on the kit's ChatListController: the chat a notification asks for, opened
// wide or compact and taken, and the stack of pushed chats. Each row drives one chat's adapter over its own
// endpoints on the fake service.

#include "bothchatssession.h"
#include "conversations/inboxcontroller.h"
#include "conversations/inboxviewmodel.h"
#include "fakes/reportcapture.h"
#include "internalchat/apiinternalchatservice.h"
#include "internalchat/internalchatscontroller.h"
#include "push/pushrouter.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;
using namespace marovelle;
using namespace marovelle::testing;

namespace {

// Both chats' endpoints with two internal group chats of the signed-in member.
class ChatListControllerTest : public BothChatsSession {
public:
    // The base SetUp goes first, since addGroup needs the fixture it prepares. Two groups give the
    // internal list more than one row, so a compact run can push a stack that opening one chat has
    // to replace.
    void SetUp() override
    {
        BothChatsSession::SetUp();
        addGroup(u"Cả tiệm"_s, u"admin"_s, u"member"_s);
        // The id of this second group is kept as the chat the internal row's notification asks
        // for.
        internalChat = addGroup(u"Bếp"_s, u"member"_s, u"admin"_s);
    }
    // The controllers were handed a pointer to the signed-in session, and the internal one also a
    // raw pointer to its list. So the controllers go before the list, and all of them before the
    // base tears down. Events still queued then run while the base fixture is in place.
    void TearDown() override
    {
        inbox.reset();
        internal.reset();
        internalList.reset();
        QCoreApplication::processEvents();
        BothChatsSession::TearDown();
    }

    // Tests only set an id here and never tell the controller to open it: the controller has to
    // notice the pending chat by itself.
    PushRouter& push() { return session->pushRouter(); }

    QString internalChat;
    std::unique_ptr<InboxController> inbox;
    // Owned here because the controller gets only a raw pointer. Declared before the controller,
    // it also outlives it in implicit destruction.
    std::unique_ptr<InternalChatListViewModel> internalList;
    std::unique_ptr<InternalChatsController> internal;
};

// One chat's list screen as a row of the table drives it.
struct ListDriver {
    const char* name;
    // Made over the loaded list of the chat, wide or compact.
    std::function<ChatListController*(ChatListControllerTest&, bool regular)> make;
    // Ids in the order of the model's rows, which is also the order the tests tap them in.
    std::function<QStringList(ChatListControllerTest&)> listed;
    std::function<void(ChatListControllerTest&, const QString& id)> tap;
    std::function<void(PushRouter&, std::optional<QString>)> setPending;
    // Empty once the controller has taken the request, which is what the tests wait for.
    std::function<std::optional<QString>(PushRouter&)> pending;
    // A chat the service knows, and where a failed opening is reported.
    std::function<QString(ChatListControllerTest&)> known;
    // Looked for as a part of a report's message, not compared with the whole of it.
    QString reportedAs;
};

const ListDriver drivers[] = {
    {"customer",
     [](ChatListControllerTest& t, bool regular) -> ChatListController* {
         t.inbox = std::make_unique<InboxController>(t.services());
         t.inbox->setRegular(regular);
         t.inbox->setSession(&t.signedIn());
         t.inbox->setWorkspaceId(t.signedIn().workspaceId());
         // Nothing here can be awaited for the inbox's load, so the first sleep noted in the hub
         // serves as the sign that it is done. A timeout gives null, which fails the caller's
         // ASSERT_TRUE.
         if (!spinUntil([&] { return !t.hub.sleeps.isEmpty(); }))
             return nullptr;
         return t.inbox.get();
     },
     [](ChatListControllerTest& t) {
         QStringList ids;
         for (const Conversation& row : t.inbox->model()->conversations())
             ids.append(row.id);
         return ids;
     },
     [](ChatListControllerTest& t, const QString& id) { t.inbox->open(id); },
     [](PushRouter& push, std::optional<QString> id) { push.setPendingConversationId(std::move(id)); },
     [](PushRouter& push) { return push.pendingConversationId(); },
     [](ChatListControllerTest&) { return fakes::ConversationReplies::conversationId(); },
     u"InboxController.openFromNotification"_s},
    {"internal",
     [](ChatListControllerTest& t, bool regular) -> ChatListController* {
         t.internalList = std::make_unique<InternalChatListViewModel>(
             std::make_shared<APIInternalChatService>(t.signedIn().api()), nullptr, std::nullopt);
         // Loaded to the end before the controller exists, so this row needs no spinning and never
         // returns null.
         await(t.internalList->reload());
         t.internal = std::make_unique<InternalChatsController>(t.services());
         t.internal->setRegular(regular);
         t.internal->setList(t.internalList.get());
         t.internal->setSession(&t.signedIn());
         return t.internal.get();
     },
     [](ChatListControllerTest& t) {
         QStringList ids;
         for (const InternalChatSummary& row : t.internalList->chats())
             ids.append(row.id);
         return ids;
     },
     [](ChatListControllerTest& t, const QString& id) { t.internal->tap(id); },
     [](PushRouter& push, std::optional<QString> id) { push.setPendingInternalChatId(std::move(id)); },
     [](PushRouter& push) { return push.pendingInternalChatId(); },
     [](ChatListControllerTest& t) { return t.internalChat; },
     u"InternalChatsController.openFromNotification"_s},
};

TEST_F(ChatListControllerTest, OpensThePendingChatAloneAndTakesIt)
{
    for (const ListDriver& chat : drivers) {
        for (const bool regular : {true, false}) {
            SCOPED_TRACE(std::string(chat.name) + (regular ? ", wide" : ", compact with the listed chats pushed"));
            ChatListController* list = chat.make(*this, regular);
            ASSERT_TRUE(list);
            const QStringList listed = chat.listed(*this);
            ASSERT_GE(listed.size(), 1);
            // Tapping every row leaves a state that depends on the layout: wide, each tap replaces
            // the selection and the last id remains; compact, each tap pushes, so two groups give
            // a path of both ids in order.
            for (const QString& id : listed)
                chat.tap(*this, id);
            if (regular)
                EXPECT_EQ(list->selectedId(), listed.last());
            else
                EXPECT_EQ(list->path(), listed);
            const QString wanted = chat.known(*this);
            chat.setPending(push(), wanted);
            // The checks below do not wait again, so the chat has to be open by the time its
            // pending id is cleared.
            ASSERT_TRUE(spinUntil([&] { return !chat.pending(push()).has_value(); }));
            if (regular)
                EXPECT_EQ(list->selectedId(), wanted);
            else
                EXPECT_EQ(list->path(), QStringList{wanted});
            // The internal list stays until the next make replaces it, when no controller points
            // at it any more.
            inbox.reset();
            internal.reset();
            // A sleep left from the wide run would end the compact run's wait at once, before its
            // new inbox had loaded.
            hub.sleeps.clear();
        }
    }
}

TEST_F(ChatListControllerTest, AFailedFetchIsReportedOpensNothingAndTakesTheNotification)
{
    service.on("GET", u"/api/conversations/c-gone"_s, fakes::FakeReply::json(404, R"({"error":"not found"})"));
    service.on("GET", u"/api/internal-chats/c-gone"_s, fakes::FakeReply::json(404, R"({"error":"not found"})"));
    for (const ListDriver& chat : drivers) {
        SCOPED_TRACE(chat.name);
        // Made anew for each chat, so that one chat's report cannot satisfy the other's check.
        fakes::ReportCapture reports;
        // Wide, because a compact list has no selection even with a chat open, and the check below
        // would then prove nothing.
        ChatListController* list = chat.make(*this, true);
        ASSERT_TRUE(list);
        chat.setPending(push(), u"c-gone"_s);
        ASSERT_TRUE(spinUntil([&] { return !chat.pending(push()).has_value(); }));
        EXPECT_FALSE(list->hasSelection());
        bool reported = false;
        for (const auto& entry : reports.entries())
            reported |= entry.message.contains(chat.reportedAs);
        EXPECT_TRUE(reported);
    }
}

// Back navigation keeps the first chats of the stack; a depth outside it changes nothing.
TEST_F(ChatListControllerTest, PopToKeepsTheFirstChats)
{
    for (const ListDriver& chat : drivers) {
        SCOPED_TRACE(chat.name);
        ChatListController* list = chat.make(*this, false);
        ASSERT_TRUE(list);
        const QString id = chat.listed(*this).first();
        // The same chat may be stacked on itself, so one listed row is enough for a path of three.
        for (int i = 0; i < 3; ++i)
            chat.tap(*this, id);
        QSignalSpy changes(list, &ChatListController::pathChanged);
        // With three chats pushed, depth 3 keeps them all and -1 is no depth at all, so neither
        // may signal a change. Depth 1 then drops two chats in a single change.
        list->popTo(3);
        list->popTo(-1);
        EXPECT_EQ(changes.size(), 0);
        list->popTo(1);
        EXPECT_EQ(list->path(), QStringList{id});
        EXPECT_EQ(changes.size(), 1);
        EXPECT_FALSE(list->hasSelection()) << "compact shows no chat beside the list";
    }
}

} // namespace
