#include "api/apitestfixture.h"
#include "customers/apicustomerservice.h"
#include "customers/customerdetailcontroller.h"
#include "customers/customerendpoints.h"
#include "fakes/reportcapture.h"
#include "foundation/clock.h"
#include "push/pushrouter.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

using namespace Qt::StringLiterals;
using namespace marovelle;
using marovelle::fakes::FakeReply;
using marovelle::fakes::ReplyGate;
using marovelle::testing::await;
using marovelle::testing::spinUntil;

namespace {

const QByteArray detailReply = R"({"id":"c1","name":"Lan","address":"12 Hàng Bạc","custom_fields":{"f1":"cũ"},
    "conversations":[{"id":"cv1","status":"open","channel_type":"zalo_oa","unread_count":2},
                     {"id":"cv2","status":"open","channel_type":"facebook","channel_name":"Tiệm Bánh"}]})";
const QByteArray fieldsReply = R"([{"id":"f1","name":"Nguồn","type":"text","order":2},
                                   {"id":"f2","name":"Số lần","type":"number","order":1}])";

QByteArray call(const char* id, const char* customerId, const char* phone, const char* extra = "")
{
    QByteArray json = R"({"id":")" + QByteArray(id) + R"(","status":"completed","created_at":"2024-05-01T10:00:00Z")";
    if (customerId)
        json += R"(,"customer_id":")" + QByteArray(customerId) + '"';
    if (phone)
        json += R"(,"customer_phone":")" + QByteArray(phone) + '"';
    return json + extra + '}';
}

QStringList ids(const CustomerCallListModel& model)
{
    QStringList result;
    for (const CallLogItem& item : model.rows())
        result.append(item.id);
    return result;
}

} // namespace

class CustomerDetailControllerTest : public marovelle::testing::ApiTest {
protected:
    void SetUp() override
    {
        ApiTest::SetUp();
        client->setWorkspace(u"ws-1"_s);
        service.on("GET", u"/api/customers/*"_s, FakeReply::json(detailReply));
        service.on("GET", u"/api/customer-fields"_s, FakeReply::json(fieldsReply));
        service.on("GET", u"/api/calls"_s, FakeReply::json(R"({"data":[]})"));
        service.on("PUT", u"/api/customers/*"_s, FakeReply::json("{}"));
        customer.id = u"c1"_s;
        customer.name = u"Lan"_s;
        customer.phone = u"0901234567"_s;
    }
    void TearDown() override
    {
        controller.reset();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    CustomerDetailController& make(bool manage = true)
    {
        controller = std::make_unique<CustomerDetailController>();
        controller->attach(*client, std::make_shared<APICustomerService>(*client), &router, {}, clock);
        PermissionSet permissions;
        if (manage)
            permissions.granted.insert(u"contacts:manage"_s);
        controller->setPermissions(permissions);
        controller->setCustomer(customer);
        CustomerDetailController::Host host;
        host.renamed = [this](const QString& name) { renamed.append(name); };
        controller->setHost(host);
        return *controller;
    }

    QList<fakes::RecordedRequest> requests(const QByteArray& method, const QByteArray& path) const
    {
        QList<fakes::RecordedRequest> found;
        for (const auto& r : service.requests()) {
            if (r.method == method && r.path == path)
                found.append(r);
        }
        return found;
    }

    Customer customer;
    ManualClock clock;
    PushRouter router{nullptr};
    QStringList renamed;
    std::unique_ptr<CustomerDetailController> controller;
};

TEST_F(CustomerDetailControllerTest, LoadAsksForTheDetailAndTheFieldsTogether)
{
    ReplyGate gate;
    service.on("GET", u"/api/customers/*"_s, FakeReply::json(detailReply).heldBy(gate));
    service.on("GET", u"/api/customer-fields"_s, FakeReply::json(fieldsReply).heldBy(gate));
    auto& c = make();
    EXPECT_EQ(c.shownAddress(), QString()) << "the list's record has no address";
    c.start();
    ASSERT_TRUE(gate.waitForArrivals(2)) << "both requests leave before either is answered";
    EXPECT_EQ(requests("GET", "/api/customers/c1").size(), 1);
    ASSERT_NE(c.fields(), nullptr) << "the section can show while the definitions load";
    EXPECT_FALSE(c.detailLoaded());

    gate.release();
    ASSERT_TRUE(spinUntil([&] { return c.detailLoaded() && c.fields()->loaded(); }));
    EXPECT_EQ(c.conversations()->rowCount(), 2);
    EXPECT_EQ(c.shownAddress(), u"12 Hàng Bạc"_s) << "the stored address comes with the detail";
    ASSERT_EQ(c.fieldRows()->count(), 2);
    EXPECT_EQ(c.fieldRows()->rows().first().def.id, u"f2"_s) << "by order";
    EXPECT_EQ(c.fields()->values().value(u"f1"_s), CustomFieldValue::text(u"cũ"_s));
}

TEST_F(CustomerDetailControllerTest, AFailedLoadShowsItsTextAndIsReportedOnce)
{
    fakes::ReportCapture reports;
    service.on("GET", u"/api/customers/*"_s, FakeReply::json(500, R"({"message":"Máy chủ bận"})"));
    auto& c = make();
    c.start();
    ASSERT_TRUE(spinUntil([&] { return !c.errorText().isEmpty() && c.fields()->loaded() && c.callsLoaded(); }));
    EXPECT_EQ(c.errorText(), u"Máy chủ bận"_s);
    EXPECT_FALSE(c.detailLoaded());
    EXPECT_EQ(c.fieldRows()->count(), 2) << "the fields load does not depend on the detail";
    int loads = 0;
    for (const auto& entry : reports.entries())
        loads += entry.extras.value(u"where"_s) == u"CustomerDetailController.load"_s;
    EXPECT_EQ(loads, 1);
}

TEST_F(CustomerDetailControllerTest, RenameSendsTheNormalisedNameOrRefusesWithoutARequest)
{
    const QString hundred(100, u'a');
    const struct {
        const char* what;
        QString typed;
        std::optional<QString> sent;
    } cases[] = {
        {"spaces collapsed", u"  Chị \n Lan   Anh "_s, u"Chị Lan Anh"_s},
        {"unchanged is still sent", u"Lan"_s, u"Lan"_s},
        {"exactly 100", hundred, hundred},
        {"101 characters", hundred + u'b', std::nullopt},
        {"blanks only", u" \n\t "_s, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        service.clearRequests();
        renamed.clear();
        auto& detail = make();
        await(detail.renameNow(c.typed));
        if (c.sent) {
            ASSERT_EQ(requests("PUT", "/api/customers/c1").size(), 1);
            EXPECT_EQ(json::parse(requests("PUT", "/api/customers/c1").first().body),
                      json::parse(QJsonDocument(QJsonObject{{u"name"_s, *c.sent}}).toJson()));
            EXPECT_EQ(renamed, QStringList{*c.sent});
            EXPECT_EQ(detail.shownName(), *c.sent);
            EXPECT_EQ(detail.renameDraft(), *c.sent) << "the field opens with the saved name";
            EXPECT_FALSE(detail.hasRenameError());
        } else {
            EXPECT_TRUE(service.requests().isEmpty());
            EXPECT_EQ(detail.renameErrorText(), u"Tên không được để trống và tối đa 100 ký tự"_s);
            EXPECT_TRUE(renamed.isEmpty());
            EXPECT_EQ(detail.shownName(), u"Lan"_s);
        }
    }
}

TEST_F(CustomerDetailControllerTest, ARefusedRenameKeepsTheNameAndSaysWhy)
{
    fakes::ReportCapture reports;
    service.on("PUT", u"/api/customers/*"_s, FakeReply::json(403, R"({"message":"Bạn không có quyền"})"));
    auto& c = make();
    await(c.renameNow(u"Hoa"_s));
    EXPECT_EQ(c.renameErrorText(), u"Bạn không có quyền"_s);
    EXPECT_EQ(c.shownName(), u"Lan"_s);
    EXPECT_TRUE(renamed.isEmpty());
    ASSERT_EQ(reports.entries().size(), 1);
    EXPECT_EQ(reports.entries().first().extras.value(u"where"_s), u"CustomerDetailController.rename"_s);
    c.dismissRenameError();
    EXPECT_FALSE(c.hasRenameError());
}

TEST_F(CustomerDetailControllerTest, TheAddressIsTrimmedAndAnEmptyOneClearsIt)
{
    customer.address = u"Cũ"_s;
    auto& c = make();
    EXPECT_TRUE(c.hasAddress());
    await(c.saveAddressNow(u"  5 Lý Thái Tổ, Hà Nội \n"_s));
    EXPECT_EQ(requests("PUT", "/api/customers/c1").last().body, R"({"address":"5 Lý Thái Tổ, Hà Nội"})");
    EXPECT_EQ(c.shownAddress(), u"5 Lý Thái Tổ, Hà Nội"_s);

    await(c.saveAddressNow(u" \n "_s));
    EXPECT_EQ(requests("PUT", "/api/customers/c1").last().body, R"({"address":""})");
    EXPECT_FALSE(c.hasAddress()) << "the record's own address no longer shows";
    EXPECT_FALSE(c.infoEmpty()) << "a manager gets \"Thêm địa chỉ\" again";

    service.on("PUT", u"/api/customers/*"_s, FakeReply::json(500, R"({"message":"Lỗi"})"));
    await(c.saveAddressNow(u"Mới"_s));
    EXPECT_EQ(c.addressErrorText(), u"Lỗi"_s);
    EXPECT_FALSE(c.hasAddress());
}

TEST_F(CustomerDetailControllerTest, ASecondRenameWaitsForTheOneRunning)
{
    ReplyGate gate;
    service.on("PUT", u"/api/customers/*"_s, FakeReply::json("{}").heldBy(gate));
    auto& c = make();
    c.rename(u"Một"_s);
    c.rename(u"Hai"_s);
    ASSERT_TRUE(gate.waitForArrivals(1));
    // A request sent after both renames has come back: the second rename would have reached the fake by now.
    await(customerapi::customerFields(*client));
    EXPECT_EQ(gate.arrivals(), 1);

    gate.release();
    ASSERT_TRUE(spinUntil([&] { return renamed.size() == 2; }));
    const auto puts = requests("PUT", "/api/customers/c1");
    ASSERT_EQ(puts.size(), 2);
    EXPECT_EQ(puts[0].body, R"({"name":"Một"})");
    EXPECT_EQ(puts[1].body, R"({"name":"Hai"})");
    EXPECT_EQ(c.shownName(), u"Hai"_s);
}

TEST_F(CustomerDetailControllerTest, AFieldEditedDuringTheLoadSurvivesTheLoadedRecord)
{
    ReplyGate gate;
    service.on("GET", u"/api/customers/*"_s, FakeReply::json(detailReply).heldBy(gate));
    auto& c = make();
    c.start();
    ASSERT_TRUE(spinUntil([&] { return c.fields()->loaded(); }));
    c.fieldRows()->setText(u"f1"_s, u"mới"_s);
    c.fieldRows()->setNumberText(u"f2"_s, u"1,5"_s);
    gate.release();
    ASSERT_TRUE(spinUntil([&] { return c.detailLoaded(); }));
    EXPECT_EQ(c.fields()->values().value(u"f1"_s), CustomFieldValue::text(u"mới"_s));
    EXPECT_EQ(c.fields()->values().value(u"f2"_s), CustomFieldValue::number(1.5));
}

TEST_F(CustomerDetailControllerTest, NumberTextCountsOnlyFiniteDecimals)
{
    const struct {
        const char* text;
        std::optional<double> number;
    } cases[] = {
        {"1,5", 1.5}, {"-2.25", -2.25}, {"3", 3}, {".5", 0.5}, {"1e3", 1000},
        {"nan", std::nullopt}, {"inf", std::nullopt}, {"0x10", std::nullopt}, {"1e999", std::nullopt},
        {" 1", std::nullopt}, {"1,5,2", std::nullopt}, {"abc", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CustomerFieldListModel::parseNumber(QString::fromUtf8(c.text)), c.number);
    }
}

TEST_F(CustomerDetailControllerTest, ACustomersCallsAreItsOwnIdOrItsDialableNumber)
{
    const QByteArray reply = "{\"data\":[" + call("own", "c1", nullptr) + ',' + call("spaced", nullptr, "+84 90 123 4567")
                             + ',' + call("other-id-same-number", "c2", "0901234567") + ','
                             + call("foreign", nullptr, "+1 234 567 890") + ',' + call("short", nullptr, "0901")
                             + ',' + call("someone-else", "c9", "0911111111") + "]}";
    service.on("GET", u"/api/calls"_s, FakeReply::json(reply));
    const struct {
        const char* what;
        std::optional<QString> phone;
        QStringList expected;
    } cases[] = {
        {"dialable phone", u"0901234567"_s, {u"own"_s, u"spaced"_s, u"other-id-same-number"_s}},
        {"no phone: only by id", std::nullopt, {u"own"_s}},
        {"a foreign phone: only by id", u"+1 234 567 890"_s, {u"own"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        customer.phone = c.phone;
        auto& detail = make();
        service.clearRequests();
        await(detail.loadCalls());
        EXPECT_TRUE(detail.callsLoaded());
        EXPECT_EQ(ids(*detail.calls()), c.expected);
        const auto sent = requests("GET", "/api/calls");
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent.first().query,
                  (QList<QPair<QString, QString>>{{u"customer_id"_s, u"c1"_s}, {u"limit"_s, u"50"_s}}));
    }
}

TEST_F(CustomerDetailControllerTest, AFailedCallsLoadIsReportedAndShown)
{
    fakes::ReportCapture reports;
    service.on("GET", u"/api/calls"_s, FakeReply::json(R"({"data":[{"id":"x"}]})"));
    auto& c = make();
    await(c.loadCalls());
    EXPECT_FALSE(c.callsLoaded());
    EXPECT_TRUE(c.callsErrorText().startsWith(u"Dữ liệu trả về không đúng định dạng"_s)) << c.callsErrorText().toStdString();
    bool reported = false;
    for (const auto& entry : reports.entries())
        reported |= entry.extras.value(u"where"_s) == u"CustomerDetailController.calls"_s;
    EXPECT_TRUE(reported);
}

TEST_F(CustomerDetailControllerTest, PlayingOpensTheRecordingOrSaysWhyNot)
{
    const QString loopback = service.baseUrl().toString() + u"/media/rec.wav"_s;
    const struct {
        const char* what;
        FakeReply reply;
        QString error;
        QString url;
        int reports = 0; // a bad address (status 0) is dropped by the reporting itself
    } cases[] = {
        {"no recording yet", FakeReply::json(404, R"({"message":"Không tìm thấy"})"),
         u"Cuộc gọi này chưa có ghi âm (có thể đang được xử lý, thử lại sau ít phút)."_s, {}, 1},
        {"another failure", FakeReply::json(500, R"({"message":"Máy chủ bận"})"), u"Máy chủ bận"_s, {}, 1},
        {"an empty address", FakeReply::json(R"({"url":""})"), u"Đường dẫn ghi âm không hợp lệ"_s, {}},
        {"a local file", FakeReply::json(R"({"url":"file:///etc/passwd"})"), u"Đường dẫn ghi âm không hợp lệ"_s, {}},
        {"clear text to another host", FakeReply::json(R"({"url":"http://example.com/a.mp3"})"),
         u"Đường dẫn ghi âm không hợp lệ"_s, {}},
        {"https", FakeReply::json(R"({"url":"https://cdn.example.com/a.mp3?sig=1"})"), {},
         u"https://cdn.example.com/a.mp3?sig=1"_s},
        {"http on loopback", FakeReply::json(QJsonDocument(QJsonObject{{u"url"_s, loopback}}).toJson()), {}, loopback},
    };
    const QByteArray calls = "{\"data\":[" + call("k1", "c1", nullptr, R"(,"has_recording":true)") + "]}";
    service.on("GET", u"/api/calls"_s, FakeReply::json(calls));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& detail = make();
        await(detail.loadCalls());
        await(detail.renameNow(u"Chị Lan"_s));
        service.on("GET", u"/api/calls/k1/recording"_s, c.reply);
        fakes::ReportCapture reports;
        await(detail.playNow(detail.calls()->rows().first()));
        EXPECT_EQ(detail.callsErrorText(), c.error);
        // A failure is shown and reported once.
        ASSERT_EQ(reports.entries().size(), c.reports);
        if (c.reports) {
            EXPECT_EQ(reports.entries().first().extras.value(u"where"_s), u"CustomerDetailController.play"_s);
        }
        EXPECT_EQ(detail.hasPlaying(), !c.url.isEmpty());
        if (detail.hasPlaying()) {
            EXPECT_EQ(detail.playingUrl().toString(), c.url);
            EXPECT_EQ(detail.playingTitle(), u"Chị Lan"_s) << "the name saved here";
            EXPECT_EQ(detail.playingDate(), QDateTime::fromString(u"2024-05-01T10:00:00Z"_s, Qt::ISODate));
        }
        EXPECT_TRUE(detail.callsLoaded()) << "the list stays";
    }
}

TEST_F(CustomerDetailControllerTest, AConversationRowDropsThePendingWorkspace)
{
    auto& c = make();
    router.setPendingConversationId(std::nullopt);
    c.openConversation(u"cv2"_s);
    EXPECT_EQ(router.pendingConversationId(), u"cv2"_s);
    EXPECT_EQ(router.pendingWorkspaceId(), std::nullopt);
}

TEST_F(CustomerDetailControllerTest, LabelsChangeThroughTheHostOrStayOnFailure)
{
    customer.labelIds = {u"l1"_s};
    auto& c = make();
    EXPECT_TRUE(c.canTag() == false) << "no host save: the labels are fixed here";
    std::optional<QString> answer = u"Không lưu được thẻ"_s;
    QList<QStringList> asked;
    CustomerDetailController::Host host;
    host.setLabels = [&](QStringList ids) -> QCoro::Task<std::optional<QString>> {
        asked.append(ids);
        co_return std::optional<QString>(answer);
    };
    c.setHost(host);
    EXPECT_TRUE(c.canTag());
    c.setPermissions({});
    EXPECT_FALSE(c.canTag()) << "the permission follows";
    c.setPermissions(PermissionSet{true, {}});

    c.startTagging();
    ASSERT_NE(c.picker(), nullptr);
    c.picker()->toggle(u"l2"_s);
    ASSERT_TRUE(spinUntil([&] { return !c.picker()->busy(); }));
    EXPECT_EQ(c.labelIds(), QStringList{u"l1"_s});
    EXPECT_EQ(c.picker()->errorText(), u"Không lưu được thẻ"_s);

    answer.reset();
    c.picker()->dismissError();
    c.picker()->toggle(u"l2"_s);
    ASSERT_TRUE(spinUntil([&] { return !c.picker()->busy(); }));
    EXPECT_EQ(c.labelIds(), (QStringList{u"l1"_s, u"l2"_s}));
    EXPECT_EQ(asked.size(), 2);
}
