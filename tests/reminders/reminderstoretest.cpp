/*
 * Runs the reminder view model against in-memory chat stores served over HTTP, so the model, the
 * service class and the fake server are tested together. The first test uses the demo data and
 * goes through load, switch-off, create, edit and delete, looking at the model's list after each
 * step. The other two start a second fake service with a store of their own, to control the clock
 * in one and the user's role in the other.
 */
#include "api/apitestfixture.h"
#include "fakes/demo/demointernalchat.h"
#include "fakes/internalchatstore.h"
#include "reminders/apiinternalreminderservice.h"
#include "reminders/internalremindersviewmodel.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;
using marovelle::testing::await;

namespace {

// The reminders of the try-out's "Cả tiệm" through the model, over real HTTP.
class DemoReminders : public marovelle::testing::ApiTest {
protected:
    void SetUp() override
    {
        ApiTest::SetUp();
        fakes::DemoInternalChat::install(service);
        client->setWorkspace(u"ws-own"_s);
    }
};

TEST_F(DemoReminders, TheTeamsThreeRemindersAndTheirChanges)
{
    // Built for u-lan as an admin of the chat. That is why her own reminder shows "bạn" as its
    // creator, while the other shows a name.
    InternalRemindersViewModel model(u"ic-1"_s, std::make_shared<APIInternalReminderService>(*client), u"u-lan"_s,
                                     true);
    await(model.load());
    ASSERT_EQ(model.items().size(), 3);
    const InternalReminder meeting = model.items()[0];
    EXPECT_TRUE(meeting.isFinished());
    EXPECT_EQ(meeting.fireCount, 1);
    EXPECT_EQ(model.creatorName(meeting), u"Lê Thu"_s);
    const InternalReminder stock = model.items()[1];
    EXPECT_EQ(model.creatorName(stock), u"bạn"_s);
    EXPECT_EQ(stock.repeatRule, (ReminderRepeat{u"week"_s, 1, {6}}));
    EXPECT_TRUE(stock.nextFireAt);
    EXPECT_EQ(model.items()[2].repeatText, u"Hằng ngày"_s);

    // An admin of the chat switches a colleague's reminder off; the reload shows the stored state.
    await(model.setEnabled(model.items()[2], false));
    EXPECT_FALSE(model.items()[2].enabled);
    EXPECT_FALSE(model.hasError());

    // A new reminder, then editing it into a one-off and deleting it.
    ReminderDraft draft = ReminderDraft::fresh(QDateTime::currentDateTimeUtc());
    draft.title = u" Gọi khách đặt bánh cưới "_s;
    draft.repeatRule = ReminderRepeat{u"day"_s, 2, {}};
    // Saving without an id creates a reminder; the save below passes one and changes that reminder
    // in place, so the list stays at four.
    EXPECT_TRUE(await(model.save(draft, std::nullopt)));
    ASSERT_EQ(model.items().size(), 4);
    EXPECT_EQ(model.items()[3].title, u"Gọi khách đặt bánh cưới"_s);
    EXPECT_EQ(model.items()[3].repeatText, u"Mỗi 2 ngày"_s);
    draft.repeatRule = ReminderRepeat::once();
    EXPECT_TRUE(await(model.save(draft, model.items()[3].id)));
    // The list is read back from the service, where a one-off has no repeat wording.
    EXPECT_FALSE(model.items()[3].repeatText);
    await(model.remove(model.items()[3]));
    EXPECT_EQ(model.items().size(), 3);
}

// The service's schedule moves on with time: once a daily reminder's hour has passed, the list names the next
// day's, never the hour gone by.
TEST_F(DemoReminders, TheNextFiringMovesOnWithTheClock)
{
    // A service of its own, without the demo chats, so the list holds just the reminder added
    // here.
    fakes::FakeService other;
    ASSERT_TRUE(other.start());
    const auto store = fakes::InternalChatStore::install(other, u"u-me"_s);
    QDateTime now = QDateTime(QDate(2026, 12, 19), QTime(7, 59), QTimeZone(7 * 3600));
    // Captured by reference: assigning to now later on moves the store's clock too.
    store->setClock([&now] { return now; });
    store->addUser(u"ws-own"_s, {u"u-me"_s, u"Tôi"_s, std::nullopt, std::nullopt});
    const QString chat = store->addChat(u"ws-own"_s, u"group"_s, u"Quầy"_s, {{u"u-me"_s, u"admin"_s}});
    InternalReminder flour;
    flour.createdBy = u"u-me"_s;
    flour.title = u"Đặt bột mì"_s;
    // 07:59 three days ago plus a minute makes the daily hour 08:00. No next firing is set here;
    // the store works it out from its clock.
    flour.firstAt = now.addDays(-3).addSecs(60);
    flour.repeatRule = ReminderRepeat{u"day"_s, 1, {}};
    flour.enabled = true;
    store->addReminder(chat, flour);
    // The fixture's client talks to the demo service, so this one is pointed at the new address
    // and needs its workspace set again.
    APIClient api(other.baseUrl(), tokens, network);
    api.setWorkspace(u"ws-own"_s);
    InternalRemindersViewModel model(chat, std::make_shared<APIInternalReminderService>(api), u"u-me"_s, true);

    await(model.load());
    ASSERT_EQ(model.items().size(), 1);
    EXPECT_EQ(model.items()[0].nextFireAt, QDateTime(QDate(2026, 12, 19), QTime(8, 0), QTimeZone(7 * 3600)));
    // From 07:59 to 08:26, past today's firing. The list has to be loaded again, as the model
    // still holds the old answer.
    now = now.addSecs(27 * 60);
    await(model.load());
    EXPECT_EQ(model.items()[0].nextFireAt, QDateTime(QDate(2026, 12, 20), QTime(8, 0), QTimeZone(7 * 3600)));
}

// The store has u-me as a plain member and the model is told that she is no admin, so both sides
// agree on her role.
TEST_F(DemoReminders, AMemberManagesOnlyHerOwn)
{
    fakes::FakeService other;
    ASSERT_TRUE(other.start());
    const auto store = fakes::InternalChatStore::install(other, u"u-me"_s);
    store->addUser(u"ws-own"_s, {u"u-an"_s, u"An"_s, std::nullopt, std::nullopt});
    const QString chat = store->addChat(u"ws-own"_s, u"group"_s, u"Quầy"_s,
                                        {{u"u-an"_s, u"admin"_s}, {u"u-me"_s, u"member"_s}});
    InternalReminder theirs;
    theirs.createdBy = u"u-an"_s;
    theirs.title = u"Đóng quầy"_s;
    theirs.firstAt = QDateTime::currentDateTimeUtc().addDays(1);
    theirs.repeatRule = ReminderRepeat::once();
    theirs.enabled = true;
    store->addReminder(chat, theirs);
    APIClient api(other.baseUrl(), tokens, network);
    api.setWorkspace(u"ws-own"_s);
    InternalRemindersViewModel model(chat, std::make_shared<APIInternalReminderService>(api), u"u-me"_s, false);
    await(model.load());
    ASSERT_EQ(model.items().size(), 1);
    EXPECT_FALSE(model.canManage(model.items()[0]));
    // Tried although canManage said no: the refusal has to end up in errorMessage(), not as an
    // exception out of await, and the reminder has to stay in the list.
    await(model.remove(model.items()[0]));
    EXPECT_EQ(model.errorMessage(), u"Bạn chỉ có thể xoá nhắc nhở của mình"_s);
    EXPECT_EQ(model.items().size(), 1);
}

} // namespace
