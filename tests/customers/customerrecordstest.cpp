/*
 * Pins how customer records are decoded from JSON, and where the decoders forgive bad input. A
 * customer needs only a usable id, and its other fields fall back to defaults without a word;
 * contacts and conversations drop bad entries with a warning; labels and field definitions fail
 * the whole list over one bad entry. The tests decode literal JSON, compare the result with a
 * record built by hand, and count the warnings captured meanwhile.
 */
#include "customers/customerdetail.h"
#include "customers/customerfielddef.h"
#include "customers/customerlabel.h"
#include "fakes/reportcapture.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;

namespace {

// Everything but the id keeps its default, which is what the fallbacks are compared with.
Customer customerWith(const QString& id)
{
    Customer c;
    c.id = id;
    return c;
}

TEST(CustomerRecord, EveryFieldButTheIdFallsBackSilently)
{
    // The reply for this record also has a null and an object among its custom fields. Neither is
    // a value a field can hold, so both are missing here.
    Customer full = customerWith(u"c1"_s);
    full.name = u"Nguyễn Thị Lan"_s;
    full.phone = u"+84901234567"_s;
    full.email = u""_s;
    full.address = u"12 Phố Huế"_s;
    full.labelIds = {u"l1"_s, u"l2"_s};
    full.contacts = {{u"k1"_s, u"Lan"_s, u"zalo_oa"_s, std::nullopt, std::nullopt}};
    full.conversationCount = 3;
    full.status = ConversationStatus::Resolved;
    full.customFields = {{u"Sinh_Nhat"_s, CustomFieldValue::text(u"1990-05-01"_s)},
                         {u"diem"_s, CustomFieldValue::number(12)},
                         {u"vip"_s, CustomFieldValue::flag(true)}};

    // Of the wrongly typed reply only the id and phone survive. One number among the labels
    // empties that whole list, and the count "3" is not read as 3.
    Customer garbled = customerWith(u"c2"_s);
    garbled.phone = u"0901"_s;

    // The display name is the name, then the phone, then a fixed word.
    const struct {
        const char* name;
        QByteArray json;
        Customer expected;
        QString displayName;
        int warnings;
    } cases[] = {
        {"only an id", R"({"id":"c0"})", customerWith(u"c0"_s), u"Khách hàng"_s, 0},
        {"every field, snake-case keys, field ids verbatim",
         R"({"id":"c1","name":"Nguyễn Thị Lan","phone":"+84901234567","email":"","address":"12 Phố Huế",
             "label_ids":["l1","l2"],"contacts":[{"id":"k1","name":"Lan","channel_type":"zalo_oa"}],
             "conversation_count":3,"status":"resolved",
             "custom_fields":{"Sinh_Nhat":"1990-05-01","diem":12,"vip":true,"bo":null,"x":{"a":1}}})",
         full, u"Nguyễn Thị Lan"_s, 0},
        {"wrong types everywhere",
         R"({"id":"c2","name":null,"phone":"0901","email":5,"label_ids":["l1",7],"contacts":{"id":"k"},
             "conversation_count":"3","status":"archived","custom_fields":["a"]})",
         garbled, u"0901"_s, 0},
        {"a bad contact is skipped with one warning",
         R"({"id":"c3","contacts":[{"id":"k1"},{"name":"no id"},{"id":"k3","phone":7}]})",
         [] {
             // Only k1 is left: the second contact has no id and the phone of k3 is a number. Both
             // go into a single warning, which therefore speaks of 2 elements.
             Customer c = customerWith(u"c3"_s);
             c.contacts = {{u"k1"_s, {}, {}, {}, {}}};
             return c;
         }(),
         u"Khách hàng"_s, 1},
        {"an empty name with an empty phone shows the empty phone", R"({"id":"c4","name":"","phone":""})",
         [] {
             // The phone is set though empty, so it is chosen over the fixed word, and the display
             // name is empty.
             Customer c = customerWith(u"c4"_s);
             c.phone = u""_s;
             return c;
         }(),
         QString(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fakes::ReportCapture reports;
        const Customer customer = json::decode<Customer>(c.json);
        EXPECT_EQ(customer, c.expected);
        EXPECT_EQ(customer.displayName(), c.displayName);
        const auto warnings = reports.warnings();
        ASSERT_EQ(warnings.size(), c.warnings);
        // The texts can be fixed because just one case expects a warning.
        if (c.warnings) {
            EXPECT_EQ(warnings.first().message, u"Bỏ qua 2 phần tử không giải mã được"_s);
            EXPECT_EQ(warnings.first().extras.value(u"key"_s), u"contacts"_s);
            EXPECT_EQ(warnings.first().extras.value(u"type"_s), u"CustomerContact"_s);
        }
    }

    // The id has no fallback: a number, a missing key and a reply that is not an object all throw.
    for (const QByteArray& bad : {QByteArray(R"({"id":7,"name":"Lan"})"), QByteArray(R"({"name":"Lan"})"),
                                 QByteArray(R"(["c1"])")}) {
        SCOPED_TRACE(bad.constData());
        EXPECT_THROW(json::decode<Customer>(bad), DecodingError);
    }

    // Equality looks at the content, but the hash leaves the name out. Unequal records may share a
    // hash; equal ones must.
    Customer renamed = full;
    renamed.name = u"Lan"_s;
    EXPECT_NE(renamed, full);
    EXPECT_EQ(qHash(renamed), qHash(full));
}

TEST(CustomerRecord, DetailReadsTheCustomerBesideItsConversations)
{
    fakes::ReportCapture reports;
    // Customer and conversations are read from the same JSON object. The second conversation has
    // no status, so it is skipped with one warning.
    const auto detail = json::decode<CustomerDetail>(
        R"({"id":"c1","name":"Lan","conversations":[{"id":"v1","status":"open"},{"id":"v2"}]})");
    EXPECT_EQ(detail.customer.name, u"Lan"_s);
    ASSERT_EQ(detail.conversations.size(), 1);
    EXPECT_EQ(detail.conversations.first().id, u"v1"_s);
    EXPECT_EQ(reports.warnings().size(), 1);

    // A missing list counts as empty, but the customer's id is required here as well.
    EXPECT_TRUE(json::decode<CustomerDetail>(R"({"id":"c1"})").conversations.isEmpty());
    EXPECT_THROW(json::decode<CustomerDetail>(R"({"conversations":[]})"), DecodingError);
}

TEST(CustomerRecord, LabelsAreStrictAndFieldDefinitionsLenient)
{
    EXPECT_EQ(json::decode<QList<CustomerLabel>>(R"([{"id":"l1","name":"VIP","color":"#FF0000"},{"id":"l2","name":"Mới"}])"),
              (QList<CustomerLabel>{{u"l1"_s, u"VIP"_s, u"#FF0000"_s}, {u"l2"_s, u"Mới"_s, std::nullopt}}));
    // A label's color may be missing, but one of the wrong type is an error, not a missing color.
    for (const QByteArray& bad : {QByteArray(R"([{"id":"l1"}])"), QByteArray(R"([{"id":"l1","name":"A","color":1}])")}) {
        SCOPED_TRACE(bad.constData());
        EXPECT_THROW(json::decode<QList<CustomerLabel>>(bad), DecodingError);
    }

    // Types are matched by exact case, so "Date" falls back to Text. Choices are taken whole or
    // not at all: ["a",1] gives an empty list, not "a". An order of "1" or 1.5 becomes 0.
    const struct {
        const char* json;
        CustomerFieldDef expected;
    } defs[] = {
        {R"({"id":"f"})", {u"f"_s, {}, CustomFieldType::Text, {}, 0}},
        {R"({"id":"f","name":"Màu","type":"combobox","options":["Đỏ","Xanh"],"order":2})",
         {u"f"_s, u"Màu"_s, CustomFieldType::Combobox, {u"Đỏ"_s, u"Xanh"_s}, 2}},
        {R"({"id":"f","name":7,"type":"Date","options":"Đỏ","order":"1"})", {u"f"_s, {}, CustomFieldType::Text, {}, 0}},
        {R"({"id":"f","type":3,"options":["a",1],"order":1.5})", {u"f"_s, {}, CustomFieldType::Text, {}, 0}},
    };
    for (const auto& c : defs) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(json::decode<CustomerFieldDef>(c.json), c.expected);
    }
    // The leniency stops at the id, and the bad entry is not skipped as a contact would be: the
    // good definition "a" is lost with it.
    EXPECT_THROW(json::decode<QList<CustomerFieldDef>>(R"([{"id":"a"},{"name":"no id"}])"), DecodingError);
}

} // namespace
