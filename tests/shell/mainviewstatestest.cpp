/*
 * Checks what the main view controller shows for a signed-in session: its state, the sidebar
 * entries with their badges, the selected tab, and the scene phase derived from the window's
 * visibility. The fixture-based tests sign in against the fake service and then make the
 * controller, so replies that decide the starting state have to be scripted before the sign-in.
 * Later changes come through a workspace switch, a new sync, a model's count or the session's push
 * router, and the controller is then read again. The badge text and scene phase rules are also
 * tested as plain functions, without a session.
 */
#include "mainviewtestfixture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

using namespace marovelle;
using namespace marovelle::testing;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

using State = MainViewController::State;
using Tab = MainViewController::Tab;

// Keeps the model's row order, so comparing the result with a list checks the order of the entries
// as well as their presence.
QStringList titles(const SidebarItemModel& items)
{
    QStringList out;
    for (const SidebarItem& item : items.items())
        out.append(item.title);
    return out;
}

} // namespace

// The name becomes part of the GoogleTest test name, so it must be unique within the suite and
// hold just letters, digits or underscores: no spaces or dashes.
struct StateCase {
    const char* name;
    std::function<void(fakes::FakeService&)> script;
    State expected;
};

// Test names and failures show the case's name.
void PrintTo(const StateCase& c, std::ostream* out)
{
    *out << c.name;
}

// Adds GetParam() through WithParamInterface because the fixture already is a GoogleTest test;
// TestWithParam would bring in a second Test base.
class MainViewStateTest : public MainViewTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(MainViewStateTest, TheStateFollowsTheSessionsWorkspaceErrorAndPermission)
{
    // Runs before the sign-in because the login reply it may replace is the one that sign-in
    // receives.
    GetParam().script(service);
    signIn();
    makeController();
    EXPECT_EQ(controller->state(), GetParam().expected);
    // The shell does start the loops, so the checks below hold for the placeholder states alone.
    if (GetParam().expected == State::Shell)
        return;
    // Well past the feed's 3 s wait and the 30 s refresh period, so a loop started by mistake
    // would have left a trace by now.
    clock.advance(60s);
    EXPECT_EQ(hub.runsStarted, 0);
    EXPECT_TRUE(hub.used.isEmpty());
    EXPECT_TRUE(models.made.isEmpty());
    EXPECT_TRUE(orderStatuses.loads.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    States, MainViewStateTest,
    ::testing::Values(
        StateCase{"LoadErrorWithoutAWorkspace",
                  [](fakes::FakeService& s) {
                      s.on("POST", u"/api/auth/login"_s, fakes::FakeReply::json(500, R"({"message":"Máy chủ bận"})"));
                  },
                  State::LoadError},
        StateCase{"NoWorkspace",
                  [](fakes::FakeService& s) {
                      // The login succeeds here but lists no workspace, which tells this state
                      // apart from a failed load.
                      s.on("POST", u"/api/auth/login"_s,
                           fakes::FakeReply::json(R"({"user":{"id":"u-lan","email":"lan@tiembanh.vn"},"workspaces":[]})"));
                  },
                  State::NoWorkspace},
        StateCase{"NoPermissionToSeeConversations",
                  [](fakes::FakeService& s) {
                      // Two ways to a permission are closed together: the member list is empty,
                      // and the login reply below names "u-x" as owner while the user is "u-lan".
                      s.on("GET", u"/api/workspaces/ws-own/members"_s, fakes::FakeReply::json("[]"));
                      s.on("POST", u"/api/auth/login"_s,
                           fakes::FakeReply::json(R"({"user":{"id":"u-lan","email":"lan@tiembanh.vn"},)"
                                                  R"("workspaces":[{"id":"ws-own","name":"Tiệm Bánh Lan","owner_id":"u-x"}]})"));
                  },
                  State::NoPermission},
        StateCase{"Shell", [](fakes::FakeService&) {}, State::Shell}),
    [](const ::testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

TEST_F(MainViewTest, ALoadErrorWhileAWorkspaceIsSelectedKeepsTheShell)
{
    signIn();
    makeController();
    // Replaced after the sign-in, so the failure meets a session that already has its workspace;
    // the same reply before the sign-in gives LoadError.
    service.on("POST", u"/api/auth/login"_s, fakes::FakeReply::json(500, R"({"message":"Máy chủ bận"})"));
    await(session->syncWithBackend());
    QCoreApplication::processEvents();
    EXPECT_EQ(controller->state(), State::Shell);
}

TEST_F(MainViewTest, EntriesFollowThePermissionsInDisplayOrder)
{
    grantInWorkspace(u"ws-team"_s, {u"inbox:view"_s});
    signIn();
    makeController();
    // Stays attached through the switch below, and in Fatal mode a breach of the item model
    // contract aborts the test on the spot.
    QAbstractItemModelTester tester(controller->items(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(controller->items(), &QAbstractItemModel::modelReset);

    // The owner holds everything.
    EXPECT_EQ(titles(*controller->items()), (QStringList{u"Chat"_s, u"Nội bộ"_s, u"Khách hàng"_s, u"Đơn hàng"_s, u"Hồ sơ"_s}));
    QStringList symbols;
    for (const SidebarItem& item : controller->items()->items())
        symbols.append(item.systemImage);
    EXPECT_EQ(symbols, (QStringList{u"bubble.left.and.bubble.right.fill"_s, u"person.3.fill"_s, u"person.2.fill"_s,
                                    u"shippingbox.fill"_s, u"person.crop.circle.fill"_s}));

    // Neither "chat:use" nor "orders:view": three entries, and the shell is rebuilt for the new key.
    const QString ownKey = controller->tabsKey();
    QSignalSpy removed(controller->items(), &QAbstractItemModel::rowsRemoved);
    switchTo(u"ws-team"_s);
    EXPECT_EQ(titles(*controller->items()), (QStringList{u"Chat"_s, u"Khách hàng"_s, u"Hồ sơ"_s}));
    // The internal chat and the orders were rows 1 and 3, with the customers between them, so they
    // leave as two separate removals.
    EXPECT_EQ(removed.size(), 2);
    EXPECT_EQ(resets.size(), 0);
    EXPECT_NE(controller->tabsKey(), ownKey);
    EXPECT_EQ(controller->tabsKey(), u"ws-team|"_s);
}

TEST_F(MainViewTest, BadgesShowTheModelsCountsCappedInTheText)
{
    signIn();
    makeController();
    QSignalSpy changed(controller->items(), &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(controller->items(), &QAbstractItemModel::rowsInserted);
    feedModel()->setCount(100);
    internalModel()->setCount(3);
    callModel()->setCount(99);
    // One change per model: a new count updates the existing row and neither inserts nor resets
    // anything.
    EXPECT_EQ(changed.size(), 3);
    EXPECT_EQ(inserted.size(), 0);

    const SidebarItemModel& items = *controller->items();
    auto value = [&](int row, int role) { return items.data(items.index(row), role); };
    // The cap applies to the visible text; the accessible name keeps the exact count, here 100.
    EXPECT_EQ(value(0, SidebarItemModel::BadgeTextRole).toString(), u"99+"_s);
    EXPECT_EQ(value(0, SidebarItemModel::AccessibleNameRole).toString(), u"Chat, 100 chưa đọc"_s);
    EXPECT_EQ(value(1, SidebarItemModel::BadgeTextRole).toString(), u"3"_s);
    // 99 is the highest count shown as it is. The calls' count appears on the customers row.
    EXPECT_EQ(value(2, SidebarItemModel::BadgeTextRole).toString(), u"99"_s);
    EXPECT_EQ(value(3, SidebarItemModel::BadgeRole).toInt(), 0); // orders carry none
    EXPECT_EQ(value(3, SidebarItemModel::AccessibleNameRole).toString(), u"Đơn hàng"_s);
}

TEST(SidebarItemTest, BadgeTextAndAccessibleName)
{
    const struct {
        qint64 badge;
        const char16_t* text;
        const char16_t* spoken;
    } cases[] = {
        {-3, u"", u"Chat"},
        {0, u"", u"Chat"},
        {1, u"1", u"Chat, 1 chưa đọc"},
        {99, u"99", u"Chat, 99 chưa đọc"},
        {100, u"99+", u"Chat, 100 chưa đọc"},
        {150, u"99+", u"Chat, 150 chưa đọc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.badge);
        EXPECT_EQ(SidebarItem::badgeText(c.badge), QString::fromUtf16(c.text));
        EXPECT_EQ(SidebarItem::accessibleName(u"Chat"_s, c.badge), QString::fromUtf16(c.spoken));
    }
}

TEST_F(MainViewTest, TheSelectionLeavesATabWhoseEntryWentAway)
{
    signIn();
    makeController();
    controller->setTab(Tab::InternalChat);
    switchTo(u"ws-team"_s); // without "chat:use"
    EXPECT_EQ(controller->tab(), Tab::Chats);

    // A tab that stays allowed stays selected across a switch.
    controller->setTab(Tab::Customers);
    switchTo(u"ws-own"_s);
    EXPECT_EQ(controller->tab(), Tab::Customers);

    // Orders too: its entry goes with "orders:view".
    controller->setTab(Tab::Orders);
    // Granted before the switch, so the workspace is entered without "orders:view" while the
    // orders tab is selected.
    grantInWorkspace(u"ws-team"_s, {u"inbox:view"_s});
    switchTo(u"ws-team"_s);
    EXPECT_EQ(controller->tab(), Tab::Chats);
}

TEST_F(MainViewTest, OpenedNotificationsMoveTheSelectionToTheirTab)
{
    signIn();
    makeController();
    QSignalSpy tabChanges(controller.get(), &MainViewController::tabChanged);
    session->pushRouter().setPendingInternalChatId(u"ic-1"_s);
    EXPECT_EQ(controller->tab(), Tab::InternalChat);
    session->pushRouter().setPendingCallId(u"call-9"_s);
    EXPECT_EQ(controller->tab(), Tab::Customers);
    session->pushRouter().setPendingConversationId(u"conv-3"_s);
    EXPECT_EQ(controller->tab(), Tab::Chats);
    session->pushRouter().setPendingConversationId(u"conv-4"_s); // already there: nothing changes visibly
    // Internal chat, customers and chats make three changes; "conv-4" arrived with the chats
    // already selected and adds none.
    EXPECT_EQ(tabChanges.size(), 3);
    session->pushRouter().setPendingCallId(std::nullopt); // opened and cleared by its screen: no move
    EXPECT_EQ(controller->tab(), Tab::Chats);
}

// The phase decides what keeps running: Inactive stops the polling but keeps the realtime
// connection, while Background ends both.
TEST(ScenePhaseTest, AWindowOnScreenIsActiveWhateverHasTheFocusAndAMinimisedOneStillListens)
{
    EXPECT_EQ(scenePhaseOf(QWindow::Windowed), ScenePhase::Active);
    EXPECT_EQ(scenePhaseOf(QWindow::Maximized), ScenePhase::Active);
    EXPECT_EQ(scenePhaseOf(QWindow::FullScreen), ScenePhase::Active);
    EXPECT_EQ(scenePhaseOf(QWindow::AutomaticVisibility), ScenePhase::Active);
    EXPECT_EQ(scenePhaseOf(QWindow::Minimized), ScenePhase::Inactive);
    EXPECT_EQ(scenePhaseOf(QWindow::Hidden), ScenePhase::Background);
}
