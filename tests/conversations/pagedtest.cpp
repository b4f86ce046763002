#include "conversations/conversation.h"
#include "conversations/message.h"
#include "fakes/reportcapture.h"
#include "foundation/paged.h"
#include "testsupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;
using marovelle::fakes::ReportCapture;

namespace {

QJsonObject conversationObject(int i)
{
    return QJsonObject{{u"id"_s, u"c%1"_s.arg(i)},
                       {u"status"_s, u"open"_s},
                       {u"contact_name"_s, u"Khách %1"_s.arg(i)},
                       {u"last_message_at"_s, u"2024-05-01T10:00:00Z"_s},
                       {u"unread_count"_s, i}};
}

QByteArray pageOf(const QJsonArray& data, const QJsonObject& paging = {})
{
    QJsonObject page = paging;
    page.insert(u"data"_s, data);
    return QJsonDocument(page).toJson(QJsonDocument::Compact);
}

QStringList idsOf(const QList<Conversation>& conversations)
{
    QStringList ids;
    for (const Conversation& c : conversations)
        ids.append(c.id);
    return ids;
}

TEST(PagedList, ABadConversationCostsOnlyItselfAndOneWarning)
{
    QJsonArray data;
    QStringList expectedIds;
    for (int i = 0; i < 20; ++i) {
        QJsonObject c = conversationObject(i);
        if (i == 1)
            c.insert(u"status"_s, u"archived"_s);
        else
            expectedIds.append(c.value("id"_L1).toString());
        data.append(c);
    }
    ReportCapture reports;

    const auto page = json::decode<Paged<Conversation>>(
        pageOf(data, {{u"total"_s, 57}, {u"page"_s, 2}, {u"limit"_s, 20}, {u"has_more"_s, true}}));

    EXPECT_EQ(idsOf(page.data), expectedIds);
    EXPECT_EQ(page.total, 57);
    EXPECT_EQ(page.page, 2);
    EXPECT_EQ(page.limit, 20);
    const auto warnings = reports.entries();
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_FALSE(warnings[0].hasError);
    EXPECT_EQ(warnings[0].message, u"Bỏ qua 1 phần tử không giải mã được"_s);
    EXPECT_EQ(warnings[0].extras, (Extras{{u"type"_s, u"Conversation"_s},
                                          {u"skipped"_s, u"1"_s},
                                          {u"first_problem"_s, u"data[1].status (dataCorrupted)"_s}}));
}

TEST(PagedList, TheWarningCountsEverySkipAndDescribesTheFirst)
{
    const struct {
        const char* name;
        QByteArray json;
        QStringList ids;
        QString skipped;
        QString firstProblem;
    } cases[] = {
        {"missing key, then wrong type",
         R"({"data":[{"id":"a","status":"open"},{"status":"open"},{"id":"c","status":"open","unread_count":"2"}]})",
         {u"a"_s}, u"2"_s, u"data[1].id (keyNotFound)"_s},
        {"a null element", R"({"data":[null,{"id":"b","status":"open"}]})", {u"b"_s}, u"1"_s,
         u"data[0] (valueNotFound Dictionary<String, Any>)"_s},
        {"elements that are not objects, nested lists included",
         R"({"data":[[{"id":"x","status":"open"}],"c1",7,{"id":"d","status":"pending"}]})", {u"d"_s}, u"3"_s,
         u"data[0] (typeMismatch Dictionary<String, Any>)"_s},
        {"every element bad", R"({"data":[1,2,3],"page":4})", {}, u"3"_s,
         u"data[0] (typeMismatch Dictionary<String, Any>)"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReportCapture reports;
        const auto page = json::decode<Paged<Conversation>>(c.json);
        EXPECT_EQ(idsOf(page.data), c.ids);
        ASSERT_EQ(reports.entries().size(), 1);
        EXPECT_EQ(reports.entries()[0].message, u"Bỏ qua "_s + c.skipped + u" phần tử không giải mã được"_s);
        EXPECT_EQ(reports.entries()[0].extras.value(u"skipped"_s), c.skipped);
        EXPECT_EQ(reports.entries()[0].extras.value(u"first_problem"_s), c.firstProblem);
    }
}

TEST(PagedList, PagingNumbersFallBackOnTheirOwn)
{
    const QByteArray three = R"([{"id":"a","status":"open"},{"id":"b","status":"open"},{"id":"c","status":"open"}])";
    const struct {
        const char* name;
        QByteArray paging;
        int total;
        int page;
        int limit;
    } cases[] = {
        {"none sent", "", 3, 1, 3},
        {"all sent", R"(,"total":57,"page":3,"limit":20)", 57, 3, 20},
        {"total as text", R"(,"total":"57","page":2,"limit":20)", 3, 2, 20},
        {"total null", R"(,"total":null,"page":2)", 3, 2, 3},
        {"page with a fraction", R"(,"total":10,"page":2.5,"limit":25)", 10, 1, 25},
        {"page as an object, limit as a bool", R"(,"page":{},"limit":true)", 3, 1, 3},
        {"a whole number written with a fraction", R"(,"total":40.0)", 40, 1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReportCapture reports;
        const auto page = json::decode<Paged<Conversation>>(R"({"data":)" + three + c.paging + "}");
        EXPECT_EQ(page.data.size(), 3);
        EXPECT_EQ(page.total, c.total);
        EXPECT_EQ(page.page, c.page);
        EXPECT_EQ(page.limit, c.limit);
        EXPECT_TRUE(reports.entries().isEmpty());
    }

    ReportCapture reports;
    const auto empty = json::decode<Paged<Conversation>>(R"({"data":[]})");
    EXPECT_EQ(empty, (Paged<Conversation>{{}, 0, 1, 0}));
    // The defaults count the elements kept, not those sent.
    const auto kept = json::decode<Paged<Conversation>>(R"({"data":[{"id":"a","status":"open"},{"id":"b"}]})");
    EXPECT_EQ(kept.total, 1);
    EXPECT_EQ(kept.limit, 1);
}

TEST(PagedList, WithoutAListThereIsNoPage)
{
    const struct {
        const char* name;
        QByteArray json;
        QString described;
    } cases[] = {
        {"no data", R"({"total":3})", u".data (keyNotFound)"_s},
        {"data null", R"({"data":null})", u"data (typeMismatch Array<Any>)"_s},
        {"data an object", R"({"data":{"id":"a","status":"open"}})", u"data (typeMismatch Array<Any>)"_s},
        {"a list at the top", R"([{"id":"a","status":"open"}])", u" (typeMismatch Dictionary<String, Any>)"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReportCapture reports;
        try {
            json::decode<Paged<Conversation>>(c.json);
            ADD_FAILURE() << "decoded";
        } catch (const DecodingError& e) {
            EXPECT_EQ(ErrorReporting::describe(e), c.described);
        }
        EXPECT_TRUE(reports.entries().isEmpty());
    }
}

// Messages are lenient themselves: only a missing id or time costs the element.
TEST(PagedList, MessagePagesSkipOnlyMessagesWithoutIdOrTime)
{
    ReportCapture reports;
    const auto page = json::decode<Paged<Message>>(
        R"({"data":[{"id":"m1","created_at":"2024-05-01T10:00:00Z","status":"weird","content":5},)"
        R"({"id":"m2","created_at":"yesterday"},{"id":"m3","created_at":"2024-05-01T10:00:01.5+07:00"}],"limit":40})");
    ASSERT_EQ(page.data.size(), 2);
    EXPECT_EQ(page.data[0].id, u"m1"_s);
    EXPECT_EQ(page.data[1].id, u"m3"_s);
    EXPECT_EQ(page.limit, 40);
    ASSERT_EQ(reports.entries().size(), 1);
    EXPECT_EQ(reports.entries()[0].extras.value(u"type"_s), u"Message"_s);
    EXPECT_EQ(reports.entries()[0].extras.value(u"first_problem"_s), u"data[1].createdAt (dataCorrupted)"_s);
}

} // namespace
