/*
 * Pins down the wording and small value rules around a call: the message for a failure, when
 * phases are equal or active, how numbers are grouped, when PBX credentials can be used, and what
 * a caller is called. Everything here is a plain value or a pure function, so no server or audio
 * is involved. Most tests are tables, and those for credentials and log items change a copy of one
 * decoded base value per row.
 */
#include "calls/calllogitem.h"
#include "calls/callnumber.h"
#include "calls/callphase.h"
#include "calls/pbxcredentials.h"
#include "foundation/decodingerror.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;

namespace {
// Used for a lost connection: a registration failure without a status code, or the cause
// "Connection Error" without one.
const QString network = u"Không kết nối được tổng đài. Kiểm tra mạng rồi thử lại."_s;
const QString account = u"Extension hoặc mật khẩu tổng đài không đúng. Kiểm tra trong Hồ sơ → Cuộc gọi."_s;
// What is missing on this desktop and what to do: no per-app microphone setting exists here to point at.
const QString microphoneRefused = u"Hệ thống âm thanh của máy không cho dùng micro. Hãy kiểm tra micro trong cài "
                                  u"đặt âm thanh của máy (PulseAudio hoặc PipeWire) rồi gọi lại."_s;
const QString microphoneMissing = u"Không tìm thấy micro trên máy này. Hãy cắm micro hoặc tai nghe có micro rồi gọi lại."_s;
} // namespace

TEST(CallPhase, FailureTextsFollowTheRulesInOrder)
{
    // The first matching rule wins: the registration cause, then 401 and 403, then the two
    // microphone causes, then the other known status codes, then known causes, and last a general
    // text. So "Busy" with 486 is settled by the code and reads as busy, while "Busy" with 0
    // reaches the cause rule and reads as rejected. The general text quotes the cause, or the code
    // if the cause is empty.
    const struct {
        QString cause;
        int code;
        QString text;
    } cases[] = {
        {u"registration"_s, 0, network},
        {u"registration"_s, 503, account}, // decides alone: not the "not ready" text
        {u"registration"_s, 404, account},
        {u""_s, 401, account},
        {u"getusermediafailed"_s, 403, account}, // 401/403 beat the microphone
        {u"Connection Error"_s, 401, account},
        {u"getusermediafailed"_s, 0, microphoneRefused},
        {u"getusermediafailed"_s, 486, microphoneRefused}, // the microphone beats the status codes
        {u"nomicrophone"_s, 0, microphoneMissing},
        {u"nomicrophone"_s, 404, microphoneMissing},
        {u"nomicrophone"_s, 401, account},
        {u""_s, 404, u"Số điện thoại không hợp lệ."_s},
        {u"x"_s, 480, u"Tổng đài chưa sẵn sàng. Thử lại sau."_s},
        {u""_s, 503, u"Tổng đài chưa sẵn sàng. Thử lại sau."_s},
        {u""_s, 484, u"Số điện thoại không đầy đủ."_s},
        {u"Busy"_s, 600, u"Số máy đang bận."_s},
        {u"Busy"_s, 486, u"Số máy đang bận."_s},
        {u"Busy"_s, 0, u"Cuộc gọi bị từ chối."_s},
        {u"Rejected"_s, 0, u"Cuộc gọi bị từ chối."_s},
        {u"Connection Error"_s, 0, network},
        {u"busy"_s, 0, u"Không gọi được (busy)."_s}, // exact case
        {u"Canceled"_s, 487, u"Không gọi được (Canceled)."_s},
        {u""_s, 0, u"Không gọi được (lỗi 0)."_s},
        {u""_s, -7, u"Không gọi được (lỗi -7)."_s},
        {u" registration"_s, 0, u"Không gọi được ( registration)."_s}, // no trimming
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.cause + u'/' + QString::number(c.code)).toStdString());
        EXPECT_EQ(CallPhase::message(c.cause, c.code), c.text);
    }
}

TEST(CallPhase, ActivityAndEquality)
{
    EXPECT_TRUE(CallPhase::connecting().isActive());
    EXPECT_TRUE(CallPhase::calling().isActive());
    EXPECT_TRUE(CallPhase::ringing().isActive());
    EXPECT_TRUE(CallPhase::connected().isActive());
    EXPECT_FALSE(CallPhase::ended().isActive());
    EXPECT_FALSE(CallPhase::failed(u"x"_s).isActive());
    // A default phase is the inactive ended state, so a new object never looks like a running
    // call.
    EXPECT_EQ(CallPhase(), CallPhase::ended());
    EXPECT_EQ(CallPhase::failed(u"a"_s), CallPhase::failed(u"a"_s));
    // The failure text takes part in equality, so a new reason counts as a change of phase; the
    // name below leaves it out.
    EXPECT_NE(CallPhase::failed(u"a"_s), CallPhase::failed(u"b"_s));
    EXPECT_EQ(CallPhase::failed(u"a"_s).name(), u"failed"_s);
}

TEST(CallNumber, PrettyGroupsCharactersFourThreeRest)
{
    // Eight characters stay as they are; from nine on, the text splits into four, three and the
    // rest, however long that is. Characters of any kind count, so "abcd-efgh+" becomes "abcd",
    // "-ef" and "gh+". The accented row has ten UTF-16 units but nine visible characters, and
    // cutting by units would place the first break one letter early.
    const struct {
        QString input;
        QString output;
    } cases[] = {
        {u"0123456789"_s, u"0123 456 789"_s},
        {u"012345678"_s, u"0123 456 78"_s},
        {u"01234567890"_s, u"0123 456 7890"_s},
        {u"01234567"_s, u"01234567"_s},
        {u"abcd-efgh+"_s, u"abcd -ef gh+"_s},
        {u"0123456789012345"_s, u"0123 456 789012345"_s},
        // A letter with a combining mark is one character for the reader.
        {u"e\u0301bcdefghi"_s, u"e\u0301bcd efg hi"_s},
        {u""_s, u""_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CallNumber::pretty(c.input), c.output) << c.input.toStdString();
}

TEST(PbxCredentials, DecodingAndUsability)
{
    const auto decode = [](const QByteArray& text) { return json::decode<PbxCredentials>(text, json::Keys::SnakeCase); };
    // All that usability needs is there, but the enabled flag is required and has no default. The
    // next two fail on types: a number for the extension, a plain string for the STUN list.
    EXPECT_THROW(decode(R"({"sip_user":"1001","password":"p","domain":"d","wss_url":"wss://d/ws"})"), DecodingError);
    EXPECT_THROW(decode(R"({"enabled":true,"extension":1001})"), DecodingError);
    EXPECT_THROW(decode(R"({"enabled":true,"stun":"stun:x"})"), DecodingError);

    const PbxCredentials off = decode(R"({"enabled":false,"sip_user":"1001","password":"p","domain":"d","wss_url":"w"})");
    EXPECT_FALSE(off.isUsable());
    const PbxCredentials full = decode(R"({"enabled":true,"sip_user":"1001","password":"p","domain":"d","wss_url":"w"})");
    EXPECT_TRUE(full.isUsable()) << "no extension needed";
    EXPECT_FALSE(full.stun.has_value());
    // Null means no list was given and [] means a list with nothing in it; decoding must keep the
    // two apart, as equality does below.
    EXPECT_EQ(decode(R"({"enabled":true,"stun":null})").stun, std::nullopt);
    EXPECT_EQ(decode(R"({"enabled":true,"stun":[]})").stun, QList<QString>());
    EXPECT_EQ(decode(R"({"enabled":true,"sipUser":"a"})").sipUser, u"a"_s) << "a field name is accepted as well";

    // Each row changes one field of a usable set. Address, password, domain and user must be
    // present and not empty. Nothing is trimmed, so a user of one space passes, and the STUN list
    // has no say.
    const struct {
        const char* name;
        std::function<void(PbxCredentials&)> change;
        bool usable;
    } cases[] = {
        {"empty address", [](PbxCredentials& c) { c.wssUrl = u""_s; }, false},
        {"no password", [](PbxCredentials& c) { c.password.reset(); }, false},
        {"empty domain", [](PbxCredentials& c) { c.domain = u""_s; }, false},
        {"no user", [](PbxCredentials& c) { c.sipUser.reset(); }, false},
        {"a blank user", [](PbxCredentials& c) { c.sipUser = u" "_s; }, true},
        {"an empty STUN list", [](PbxCredentials& c) { c.stun = QList<QString>(); }, true},
    };
    for (const auto& c : cases) {
        // Works on a copy, so that full stays intact for the next row and for the comparison after
        // the loop.
        PbxCredentials changed = full;
        c.change(changed);
        EXPECT_EQ(changed.isUsable(), c.usable) << c.name;
    }
    PbxCredentials withEmptyStun = full;
    withEmptyStun.stun = QList<QString>();
    EXPECT_NE(withEmptyStun, full) << "an empty list differs from none";
}

TEST(CallLogItem, DisplayNameAndCallBack)
{
    const auto minimal = json::decode<CallLogItem>(R"({"id":"k","status":"waiting","created_at":"2024-05-01T10:00:00Z"})",
                                                   json::Keys::SnakeCase);
    EXPECT_FALSE(minimal.isOutgoing());
    EXPECT_FALSE(minimal.hasAudio());
    EXPECT_FALSE(minimal.canCallBack());
    EXPECT_EQ(minimal.displayName(), u"Khách ẩn số"_s);
    EXPECT_EQ(minimal.statusTitle(), u"Đang chờ hỗ trợ"_s);

    // A name that is not empty wins, even a single space. Otherwise the phone is shown, in grouped
    // local form if it can be dialled: +84 123 456 789 becomes 0123 456 789. 1234 5678 cannot be
    // dialled, so it is shown as received and offers no call back. With neither, the placeholder
    // for an unknown caller appears.
    const struct {
        std::optional<QString> name;
        std::optional<QString> phone;
        QString shown;
        bool callBack;
    } cases[] = {
        {u" "_s, u"0901234567"_s, u" "_s, true},
        {u""_s, u"+84 123 456 789"_s, u"0123 456 789"_s, true},
        {std::nullopt, u"1234 5678"_s, u"1234 5678"_s, false},
        {std::nullopt, u""_s, u"Khách ẩn số"_s, false},
        {u"Lan"_s, std::nullopt, u"Lan"_s, false},
    };
    for (const auto& c : cases) {
        CallLogItem call = minimal;
        call.customerName = c.name;
        call.customerPhone = c.phone;
        EXPECT_EQ(call.displayName(), c.shown);
        EXPECT_EQ(call.canCallBack(), c.callBack);
    }

    CallLogItem other = minimal;
    other.status = CallLogStatus::Completed;
    // Equality by id alone would make a call whose status moved on look unchanged.
    EXPECT_NE(other, minimal) << "same id, other status";
}

TEST(ClaimedCall, DecodesWithOptionalCustomer)
{
    // A null phone decodes as no phone, but dial is required: a claim without it gives nothing to
    // call.
    const auto claim = json::decode<ClaimedCall>(R"({"id":"c1","dial":"*81","customer_phone":null})",
                                                 json::Keys::SnakeCase);
    EXPECT_EQ(claim.dial, u"*81"_s);
    EXPECT_FALSE(claim.customerPhone.has_value());
    EXPECT_THROW(json::decode<ClaimedCall>(R"({"id":"c1","customer_phone":"09"})", json::Keys::SnakeCase),
                 DecodingError);
}
