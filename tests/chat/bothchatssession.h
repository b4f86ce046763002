#pragma once

#include "conversations/chatcontroller.h"
#include "conversations/inboxviewmodel.h"
#include "fakes/conversationreplies.h"
#include "fakes/corereplies.h"
#include "fakes/internalchatstore.h"
#include "internalchat/apiinternalchatservice.h"
#include "internalchat/internalchatcontroller.h"
#include "internalchat/internalchatlistviewmodel.h"
#include "session/sessiontestfixture.h"
#include "shell/shellfakes.h"
#include "ui/mainviewservices.h"

#include <QCoreApplication>

#include <memory>

namespace marovelle::testing {

// A signed-in session on the fake service with both chats' endpoints: the customer chat's fixed replies and
// the internal chat's store knowing the signed-in member ("Lan") and a colleague ("An"); the main view's
// services over a hub that sleeps on the test's clock.
class BothChatsSession : public SessionTest {
public:
    void SetUp() override
    {
        SessionTest::SetUp();
        fakes::ConversationReplies::install(service);
        ASSERT_NO_FATAL_FAILURE(signInToWorkspace());
        store = fakes::InternalChatStore::install(service, me(), fakes::InternalChatStore::Uploads::Skip);
        store->addUser(session->workspaceId(), DirectoryUser{me(), QStringLiteral("Lan"), std::nullopt, std::nullopt});
        store->addUser(session->workspaceId(), DirectoryUser{QStringLiteral("u-an"), QStringLiteral("An"), std::nullopt,
                                                             std::nullopt});
    }

    static QString me() { return fakes::CoreReplies::userId(); }

    // An internal group chat of the member and An, with their roles in it; its id.
    QString addGroup(const QString& name, const QString& myRole, const QString& anRole)
    {
        return store->addChat(session->workspaceId(), QStringLiteral("group"), name,
                              {{me(), myRole}, {QStringLiteral("u-an"), anRole}});
    }

    MainViewServices services()
    {
        MainViewServices made;
        made.clock = &clock;
        made.cache = cache.get();
        made.realtime = &hub;
        return made;
    }
    Session& signedIn() { return *session; }

    FakeHub hub{clock};
    std::shared_ptr<fakes::InternalChatStore> store;
};

// One open chat's screen of either chat over that session: the customer's conversation, or an internal group chat ("Bếp") of the member holding An's question.
class BothChatScreens : public BothChatsSession {
public:
    void SetUp() override
    {
        BothChatsSession::SetUp();
        internalChat = addGroup(QStringLiteral("Bếp"), QStringLiteral("member"), QStringLiteral("admin"));
        internalQuoted = store->post(internalChat, QStringLiteral("u-an"), QStringLiteral("Hết bột chưa?")).id;
    }
    void TearDown() override
    {
        screen.reset();
        QCoreApplication::processEvents();
        BothChatsSession::TearDown();
    }

    ChatController& openCustomerChat()
    {
        auto chat = std::make_unique<ChatController>(services(), nullptr);
        chat->setInbox(inbox.get());
        chat->setChatId(fakes::ConversationReplies::conversationId());
        chat->setSession(&signedIn());
        ChatController& opened = *chat;
        screen = std::move(chat);
        return opened;
    }
    InternalChatController& openInternalChat()
    {
        internalList = std::make_unique<InternalChatListViewModel>(
            std::make_shared<APIInternalChatService>(signedIn().api()), nullptr, std::nullopt);
        auto chat = std::make_unique<InternalChatController>(services());
        chat->setList(internalList.get());
        chat->setChatId(internalChat);
        chat->setSession(&signedIn());
        InternalChatController& opened = *chat;
        screen = std::move(chat);
        return opened;
    }

    QString internalChat;
    QString internalQuoted;
    std::unique_ptr<InboxViewModel> inbox = std::make_unique<InboxViewModel>(nullptr, nullptr, std::nullopt);
    std::unique_ptr<InternalChatListViewModel> internalList;
    std::unique_ptr<ChatScreenController> screen;
};

} // namespace marovelle::testing
