#pragma once

#include "session/sessiontestfixture.h"
#include "shell/mainviewcontroller.h"
#include "shellfakes.h"

namespace marovelle::testing {

// A signed-in session against the fake service (two workspaces: "ws-own", owned by the user, and "ws-team",
// where the user holds "inbox:view", "inbox:reply", "orders:view" and "orders:manage" but not "chat:use"),
// and a main view controller over it with every later feature stood in by a recording fake.
class MainViewTest : public SessionTest {
protected:
    void TearDown() override
    {
        controller.reset();
        QCoreApplication::processEvents();
        SessionTest::TearDown();
    }

    // Signs in to the remembered workspace (the first one when none is remembered).
    void signIn(const std::optional<QString>& workspace = std::nullopt)
    {
        if (workspace)
            preferences->setValue(QStringLiteral("lastWorkspaceId"), *workspace);
        ASSERT_NO_FATAL_FAILURE(signInNewSession());
    }

    void makeController()
    {
        MainViewServices services;
        services.clock = &clock;
        services.cache = cache.get();
        services.realtime = &hub;
        services.printing = &printing;
        services.orderStatuses = &orderStatuses;
        services.unreadFeed = &models;
        services.internalChatList = &models;
        services.callList = &models;
        controller = std::make_unique<MainViewController>(services);
        controller->setSession(session.get());
    }

    // Switches workspace as the workspace menus do, and waits until the controller has seen it.
    void switchTo(const QString& workspaceId, MainViewController::State expected = MainViewController::State::Shell)
    {
        session->selectWorkspace(workspaceId);
        ASSERT_TRUE(spinUntil([&] {
            return session->workspaceId() == workspaceId && controller->state() == expected
                   && controller->tabsKey().startsWith(workspaceId + u'|');
        }));
        QCoreApplication::processEvents(); // the permissions' own evaluation
    }

    // Scripts the members of a workspace so that the user holds exactly these permissions there.
    void grantInWorkspace(const QString& workspaceId, const QStringList& permissions)
    {
        QByteArray list;
        for (const QString& permission : permissions)
            list += (list.isEmpty() ? "\"" : ",\"") + permission.toUtf8() + '"';
        service.on("GET", QStringLiteral("/api/workspaces/") + workspaceId + QStringLiteral("/members"),
                   fakes::FakeReply::json(R"([{"user":{"id":"u-lan"},"permissions":[)" + list + "]}]"));
    }

    FakeModel* feedModel() const { return static_cast<FakeModel*>(controller->feed()); }
    FakeModel* internalModel() const { return static_cast<FakeModel*>(controller->internalChats()); }
    FakeModel* callModel() const { return static_cast<FakeModel*>(controller->calls()); }

    int sleepsOn(RealtimeTopic topic) const
    {
        int count = 0;
        for (const SleepRecord& sleep : hub.sleeps)
            count += sleep.topics.contains(topic) ? 1 : 0;
        return count;
    }

    FakeHub hub{clock};
    FakePrinting printing;
    FakeOrderStatuses orderStatuses;
    FakeModels models;
    std::unique_ptr<MainViewController> controller;
};

} // namespace marovelle::testing
