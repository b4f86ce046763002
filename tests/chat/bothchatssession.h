#pragma once

#include "fakes/conversationreplies.h"
#include "fakes/corereplies.h"
#include "fakes/internalchatstore.h"
#include "session/sessiontestfixture.h"
#include "shell/shellfakes.h"
#include "ui/mainviewservices.h"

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

} // namespace marovelle::testing
