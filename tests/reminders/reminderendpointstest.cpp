/*
 * Each call of the reminder service is pinned to the one HTTP request it may send. The fixture
 * answers the reminder routes of the fake service with wildcard paths, so a wrong path shows in
 * the recorded request. The table test runs list, create, update, switch-off and delete, then
 * compares method, encoded path, query, body and content type with the record. The second test
 * gives the list route a damaged page and expects the whole call to fail.
 */
#include "api/apitestfixture.h"
#include "remindertestsupport.h"
#include "reminders/apiinternalreminderservice.h"
#include "reminders/reminderendpoints.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace marovelle;
using marovelle::fakes::FakeReply;
using marovelle::testing::await;
using marovelle::testing::local;
using marovelle::testing::reminderJson;

namespace {

class ReminderEndpoints : public marovelle::testing::ApiTest {
protected:
    void SetUp() override
    {
        // The base fixture has to run first, as the client and the fake service used below come
        // from it.
        ApiTest::SetUp();
        client->setWorkspace(u"ws-own"_s);
        service.on("GET", u"/api/internal-chats/*/reminders"_s, FakeReply::json(R"({"reminders":[],"users":{}})"));
        service.on("POST", u"/api/internal-chats/*/reminders"_s, FakeReply::json(reminderJson("r-9", "u-lan")));
        service.on("PATCH", u"/api/internal-chats/*/reminders/*"_s, FakeReply::json(reminderJson("r-1", "u-lan")));
        service.on("DELETE", u"/api/internal-chats/*/reminders/*"_s, FakeReply::empty(204));
        reminders = std::make_unique<APIInternalReminderService>(*client);
    }

    std::unique_ptr<APIInternalReminderService> reminders;
};

TEST_F(ReminderEndpoints, TheFiveRequestsExactly)
{
    ReminderDraft weekly;
    weekly.title = u"Kiểm kho"_s;
    weekly.remindAt = local("Asia/Ho_Chi_Minh", 2025, 3, 3, 9, 30);
    weekly.repeatRule = ReminderRepeat{u"week"_s, 1, {1, 3}};
    // A copy, so the update differs from the create in its rule and end date alone. The once()
    // rule goes out as unit "none", interval 1 and no weekdays, and the end date set below as
    // null.
    ReminderDraft toOnce = weekly;
    toOnce.repeatRule = ReminderRepeat::once();
    toOnce.endsAt = local("Asia/Ho_Chi_Minh", 2025, 4, 1, 0, 0); // a one-off's end date is not sent
    const struct {
        const char* name;
        std::function<void()> call;
        QByteArray method;
        QByteArray path;
        // No value means that the request must carry neither a body nor a Content-Type header.
        std::optional<QByteArray> body;
    } cases[] = {
        {"list of a chat without reminders",
         [&] {
             const InternalRemindersPage page = await(reminders->reminders(u"c-1"_s));
             EXPECT_TRUE(page.reminders.isEmpty());
             EXPECT_TRUE(page.users.isEmpty());
         },
         "GET", "/api/internal-chats/c-1/reminders", std::nullopt},
        {"create", [&] { EXPECT_EQ(await(reminders->createReminder(u"c-1"_s, weekly)).id, u"r-9"_s); }, "POST",
         "/api/internal-chats/c-1/reminders",
         R"({"description":"","enabled":true,"ends_at":null,"remind_at":"2025-03-03T02:30:00Z",)"
         R"("repeat":{"interval":1,"unit":"week","weekdays":[1,3]},"title":"Kiểm kho","tz_offset":420})"},
        {"update to a one-off", [&] { await(reminders->updateReminder(u"c-1"_s, u"r-1"_s, toOnce)); }, "PATCH",
         "/api/internal-chats/c-1/reminders/r-1",
         R"({"description":"","enabled":true,"ends_at":null,"remind_at":"2025-03-03T02:30:00Z",)"
         R"("repeat":{"interval":1,"unit":"none","weekdays":[]},"title":"Kiểm kho","tz_offset":420})"},
        {"switch off: only the flag", [&] { await(reminders->setReminderEnabled(u"c-1"_s, u"r-1"_s, false)); },
         "PATCH", "/api/internal-chats/c-1/reminders/r-1", R"({"enabled":false})"},
        {"delete answered 204", [&] { await(reminders->deleteReminder(u"c-1"_s, u"r-1"_s)); }, "DELETE",
         "/api/internal-chats/c-1/reminders/r-1", std::nullopt},
        {"ids are one segment each", [&] { await(reminders->deleteReminder(u"c/1"_s, u"r?1"_s)); }, "DELETE",
         "/api/internal-chats/c%2F1/reminders/r%3F1", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Forgetting the earlier cases lets the count below speak for this call alone.
        service.clearRequests();
        c.call();
        // An assertion and not an expectation, because first() on an empty list is undefined.
        ASSERT_EQ(service.requests().size(), 1);
        const auto& request = service.requests().first();
        EXPECT_EQ(request.method, c.method);
        // The path is compared still encoded: "c/1" has to arrive as c%2F1, since a bare slash
        // would split the id into two segments.
        EXPECT_EQ(request.path, c.path);
        EXPECT_TRUE(request.rawQuery.isEmpty());
        if (c.body) {
            EXPECT_EQ(request.body, *c.body);
            EXPECT_EQ(request.header("Content-Type"), "application/json");
        } else {
            EXPECT_TRUE(request.body.isEmpty());
            EXPECT_FALSE(request.hasHeader("Content-Type"));
        }
    }
}

TEST_F(ReminderEndpoints, APageWithOneBrokenReminderFailsWhole)
{
    // Registered again over the empty page from SetUp. The first reminder is complete and the
    // second has an id alone; dropping the bad one quietly would return one reminder and fail the
    // test.
    service.on("GET", u"/api/internal-chats/*/reminders"_s,
               FakeReply::json(R"({"reminders":[)" + reminderJson("r-1", "u-lan") + R"(,{"id":"r-2"}],"users":{}})"));
    EXPECT_THROW(await(reminders->reminders(u"c-1"_s)), APIError);
}

} // namespace
