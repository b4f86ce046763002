/*
 * Checks the decoding of gateway frames from the bottom up: protobuf fields, group names, then the
 * way from a JSON frame through base64 to a batch and its events, and last the recognition of
 * refusals. Most input is written by FakeGateway, so a mistake shared by writer and reader would
 * go unnoticed; the last test therefore compares the writer's bytes with a reference file.
 * Malformed input is expected to give fewer events or none, and what was decoded before the bad
 * bytes stays.
 */
#include "fakes/fakegateway.h"
#include "realtime/pbreader.h"
#include "realtime/realtimeevent.h"
#include "realtime/realtimeframe.h"
#include "testsupport.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;
using marovelle::fakes::FakeGateway;

namespace {

// The push frame of the gateway's documentation: one entry, one custom message to group "g" whose event
// "unread" has no payload.
const QByteArray unreadFrame =
    R"({"reqIdentifier":2001,"errCode":0,"errMsg":"","data":"Ci8KAWsSKgooGgFnWG5iIXsiZGF0YSI6IntcImV2ZW50XCI6XCJ1bnJlYWRcIn0ifQ=="})"_ba;

// Puts the events on one line as name@group=data, so that one comparison covers their number,
// their order and all three parts. An event "unread" of group "g" without a payload reads
// unread@g=null.
QString describe(const QList<RealtimeEvent>& events)
{
    QStringList out;
    for (const RealtimeEvent& e : events)
        out.append(e.name + u'@' + e.group + u'=' + QString::fromUtf8(e.data));
    return out.join(u" | "_s);
}

// Goes through the JSON and base64 layers as well; tests that start at the protobuf bytes call
// eventsFromBatch on a batch instead.
QByteArray frameOf(const QList<FakeGateway::Entry>& entries)
{
    return FakeGateway::pushFrame(FakeGateway::batch(entries));
}

TEST(PBReader, ReadsVarintsAndLengthsSkipsFixedFieldsAndStopsAtMalformedBytes)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList fields; // "number:v<value>" or "number:b<hex>", then the reader stops
    };
    // A key holds the field number times 8 plus the wire type. In 08 96 01 the key 08 is field 1
    // as a varint, and the value is 0x16 + (1 << 7) = 22 + 128 = 150. Ten bytes of 7 bits are
    // enough for 64 bits, so an eleventh makes a varint malformed. The length near 2^64 would wrap
    // around if it were added to the read position.
    const Case cases[] = {
        {"varint 150", QByteArray::fromHex("089601"), {u"1:v150"_s}},
        {"length beyond the end", QByteArray::fromHex("0a054142"), {}},
        {"fixed 64-bit skipped", QByteArray::fromHex("09" "0102030405060708" "1001"), {u"2:v1"_s}},
        {"fixed 32-bit skipped", QByteArray::fromHex("0d" "01020304" "1a024142"), {u"3:b4142"_s}},
        {"group start stops", QByteArray::fromHex("0b"), {}},
        {"wire type 7 stops after a good field", QByteArray::fromHex("0801" "0f"), {u"1:v1"_s}},
        {"key of 11 bytes", QByteArray::fromHex("8080808080808080808000"), {}},
        {"value of 11 bytes", QByteArray::fromHex("08" "8080808080808080808001"), {}},
        {"value of 10 bytes keeps 64 bits", QByteArray::fromHex("08" "ffffffffffffffffff01"), {u"1:v18446744073709551615"_s}},
        {"empty bytes", QByteArray::fromHex("1200"), {u"2:b"_s}},
        {"length near 2^64", QByteArray::fromHex("12" "ffffffffffffffffff01" "41"), {}},
        {"skip past the end", QByteArray::fromHex("0801" "09" "01"), {u"1:v1"_s}},
        {"truncated varint", QByteArray::fromHex("0880"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PBReader reader(c.bytes);
        QStringList read;
        // The reader gives an empty optional both at the end and at malformed bytes, so a case can
        // tell them apart only by the fields read before.
        while (const auto field = reader.next()) {
            // A field holds either a number or bytes, and the choice of "v" or "b" below depends
            // on it. Empty bytes still count as bytes: 12 00 reads as "2:b".
            ASSERT_NE(field->varint.has_value(), field->bytes.has_value());
            read.append(QString::number(field->field) + u':'
                        + (field->varint ? u'v' + QString::number(*field->varint)
                                         : u'b' + QString::fromLatin1(field->bytes->toHex())));
        }
        EXPECT_EQ(read, c.fields);
    }
}

TEST(RealtimeEvent, GroupNamesKeepOneCharacterPerScalar)
{
    // ASCII letters, digits, "-" and "_" stay, and any other scalar here becomes one "_". Nothing
    // is normalised first, so the two spellings of the same accented letter give different groups:
    // "e_" for the letter with a combining accent, "_" for the precomposed one.
    const std::pair<QString, QString> cases[] = {
        {u"ws-01_A"_s, u"marovelle_ws_ws-01_A"_s},
        {u"user:42"_s, u"marovelle_ws_user_42"_s},
        {QString(), u"marovelle_ws_"_s},
        {u"a b.c"_s, u"marovelle_ws_a_b_c"_s},
        {u"e\u0301"_s, u"marovelle_ws_e_"_s},            // a letter with a combining accent
        {u"\u00e9"_s, u"marovelle_ws__"_s},              // the same letter precomposed
        {QString::fromUcs4(U"x\U0001F600"), u"marovelle_ws_x_"_s}, // outside the basic plane: one "_", not two
    };
    for (const auto& [room, group] : cases) {
        SCOPED_TRACE(room.toStdString());
        EXPECT_EQ(RealtimeEvent::groupForRoom(room), group);
    }
}

TEST(RealtimeFrame, TheGatewaysPushFrameGivesOneEventWithoutPayload)
{
    const QList<RealtimeEvent> events = RealtimeFrame::events(unreadFrame);
    ASSERT_EQ(events.size(), 1);
    // A missing payload is reported as the JSON text null, which is not an object, so object() has
    // nothing to give.
    EXPECT_EQ(events[0], (RealtimeEvent{u"unread"_s, u"g"_s, "null"_ba}));
    EXPECT_EQ(events[0].object(), std::nullopt);
}

TEST(RealtimeFrame, BatchesGiveTheirCustomMessagesInRecordOrder)
{
    const QByteArray foreign = "plain text";
    // A record whose group field comes twice, the last one counting.
    QByteArray twice;
    // Field 3, the group, is written as "a" and then as "b"; 58 6e is field 11 with the value 110,
    // the content type that the event records here carry.
    twice += QByteArray::fromHex("1a0161") + QByteArray::fromHex("1a0162") + QByteArray::fromHex("586e");
    const QByteArray content = FakeGateway::event(u"order:updated"_s, {}).content;
    // The key of field 12, length-delimited: the content of the record.
    twice += char(0x62);
    // A single byte can hold a length only below 128, because the top bit of a varint byte
    // announces another byte. The same limit holds for the list and entry sizes further down, so
    // these hand-built parts must stay short.
    twice += char(content.size());
    twice += content;

    struct Case {
        const char* name;
        QList<FakeGateway::Entry> entries;
        QString expected;
    };
    // Under "payload kinds", "c" has an explicit null and "d" has no payload, and both come out as
    // null. The skipped records each break one condition, and the good record after them shows
    // that a bad one does not end the list.
    const Case cases[] = {
        {"two entries under both batch fields around a foreign content type",
         {FakeGateway::Entry{1, u"a"_s,
                             {FakeGateway::event(u"message:new"_s, u"g1"_s, R"({"id":"c-1","n":2})"_ba),
                              FakeGateway::Record{u"g1"_s, 101, foreign},
                              FakeGateway::event(u"conversation:renamed"_s, u"g1"_s, R"("tên")"_ba)}},
          FakeGateway::Entry{2, u"b"_s, {FakeGateway::event(u"unread"_s, u"g2"_s, "7"_ba)}}},
         uR"(message:new@g1={"id":"c-1","n":2} | conversation:renamed@g1="tên" | unread@g2=7)"_s},
        {"payload kinds",
         {FakeGateway::Entry{1, u"k"_s,
                             {FakeGateway::event(u"a"_s, u"g"_s, "[1,true,null]"_ba),
                              FakeGateway::event(u"b"_s, u"g"_s, "false"_ba),
                              FakeGateway::event(u"c"_s, u"g"_s, "null"_ba),
                              FakeGateway::event(u"d"_s, {}, std::nullopt)}}},
         u"a@g=[1,true,null] | b@g=false | c@g=null | d@=null"_s},
        {"records that hold no event are skipped",
         {FakeGateway::Entry{1, u"k"_s,
                             {FakeGateway::Record{u"g"_s, 110, R"({"data":{"event":"x"}})"_ba},   // not text
                              FakeGateway::Record{u"g"_s, 110, R"({"data":"{\"event\":1}"})"_ba}, // name not text
                              FakeGateway::Record{u"g"_s, 110, R"({"data":"[1]"})"_ba},           // not an object
                              FakeGateway::Record{u"g"_s, 110, R"({"data":"{\"event\":"})"_ba},   // broken JSON
                              FakeGateway::Record{u"g"_s, 110, {}},                               // no content
                              FakeGateway::Record{u"g"_s, 0, FakeGateway::event(u"x"_s, {}).content},
                              FakeGateway::event(u"kept"_s, u"g"_s)}}},
         u"kept@g=null"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(describe(RealtimeFrame::events(frameOf(c.entries))), c.expected);
    }

    // Hand-built: one list holding a record whose group field comes twice (the last one counts).
    QByteArray list;
    list += char(0x0a);
    list += char(twice.size());
    list += twice;
    // Field 1 is the key "k" and field 2 the list of records.
    QByteArray entry = QByteArray::fromHex("0a016b") + char(0x12) + char(list.size()) + list;
    // The size is wrapped in a QByteArray because char + char would add two numbers instead of
    // joining two bytes.
    const QByteArray batch = char(0x0a) + QByteArray(1, char(entry.size())) + entry;
    EXPECT_EQ(describe(RealtimeFrame::eventsFromBatch(batch)), u"order:updated@b=null"_s);
}

TEST(RealtimeFrame, MalformedFramesAndBatchesGiveNothingButKeepWhatCameBefore)
{
    const QByteArray good = FakeGateway::batch({FakeGateway::Entry{1, u"k"_s, {FakeGateway::event(u"unread"_s, u"g"_s)}}});
    const QString base64 = QString::fromLatin1(good.toBase64());
    // Where the identifier is wrong, the batch is a good one, so the identifier alone must stop
    // it: it has to be the JSON number 2001, not a text, a boolean or 2001.5. The last cases have
    // the right identifier and fail on their data; base64 with a foreign character is refused as a
    // whole rather than read without it.
    const std::pair<const char*, QByteArray> noEvents[] = {
        {"not JSON", "{"},
        {"an array", "[1]"},
        {"a scalar", "2001"},
        {"2001 as text", QByteArray(R"({"reqIdentifier":"2001","data":")" + base64.toLatin1() + "\"}")},
        {"2001 as a boolean", QByteArray(R"({"reqIdentifier":true,"data":")" + base64.toLatin1() + "\"}")},
        {"another identifier", QByteArray(R"({"reqIdentifier":2002,"data":")" + base64.toLatin1() + "\"}")},
        {"2001.5", QByteArray(R"({"reqIdentifier":2001.5,"data":")" + base64.toLatin1() + "\"}")},
        {"no data", R"({"reqIdentifier":2001})"},
        {"data not text", R"({"reqIdentifier":2001,"data":5})"},
        {"bad base64", R"({"reqIdentifier":2001,"data":"Ci8K*AWsS"})"},
        {"URL-safe alphabet", R"({"reqIdentifier":2001,"data":"Ci8_Ci8-"})"},
        {"non-ASCII in base64", R"({"reqIdentifier":2001,"data":"Ci8Ké"})"},
    };
    for (const auto& [name, bytes] : noEvents) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(RealtimeFrame::events(bytes).isEmpty());
    }
    // 2001 written with a fraction of zero is still the integer 2001.
    EXPECT_EQ(RealtimeFrame::events(R"({"reqIdentifier":2001.0,"data":")" + good.toBase64() + "\"}").size(), 1);

    // Truncated protobuf: the cut level stops, the entry before it stays.
    const QByteArray one = FakeGateway::batch({FakeGateway::Entry{1, u"k"_s, {FakeGateway::event(u"a"_s, u"g"_s)}}});
    const QByteArray two = FakeGateway::batch({FakeGateway::Entry{1, u"k"_s, {FakeGateway::event(u"a"_s, u"g"_s)}},
                                               FakeGateway::Entry{1, u"k"_s, {FakeGateway::event(u"b"_s, u"g"_s)}}});
    // Tries each length from nothing to the whole batch. This relies on the bytes of `one` being
    // the beginning of `two`: from one.size() on, the first entry is complete and must be given,
    // however little of the second has arrived.
    for (qsizetype cut = 0; cut <= two.size(); ++cut) {
        SCOPED_TRACE(cut);
        const QList<RealtimeEvent> events = RealtimeFrame::eventsFromBatch(two.left(cut));
        EXPECT_LE(events.size(), 2);
        if (cut == two.size())
            EXPECT_EQ(describe(events), u"a@g=null | b@g=null"_s);
        else if (cut >= one.size())
            EXPECT_EQ(describe(events), u"a@g=null"_s);
        else
            EXPECT_TRUE(events.isEmpty());
    }
}

TEST(RealtimeFrame, RefusalIsANonZeroIntegerCodeWithoutRequestIdentifier)
{
    using Refusal = RealtimeFrame::Refusal;
    // A code of 0 means success, and a code that is not an integer is no refusal. Once a code
    // qualifies, a text that is missing or not a string becomes an empty one instead of spoiling
    // the refusal. A frame with a request identifier is not a refusal even with code 500.
    const std::pair<QByteArray, std::optional<Refusal>> cases[] = {
        {R"({"errCode":500,"errMsg":"T"})", Refusal{500, u"T"_s}},
        {R"({"errCode":-3})", Refusal{-3, QString()}},
        {R"({"errCode":1001,"errMsg":7})", Refusal{1001, QString()}},
        {R"({"errCode":0,"errMsg":""})", std::nullopt},
        {R"({"errMsg":"x"})", std::nullopt},
        {R"({"errCode":"500","errMsg":"T"})", std::nullopt},
        {R"({"errCode":true})", std::nullopt},
        {R"({"errCode":1.5})", std::nullopt},
        {R"({"reqIdentifier":2001,"errCode":500})", std::nullopt},
        {R"([{"errCode":500}])", std::nullopt},
        {"not json", std::nullopt},
    };
    for (const auto& [frame, refusal] : cases) {
        SCOPED_TRACE(frame.toStdString());
        EXPECT_EQ(RealtimeFrame::refusal(frame), refusal);
    }
}

TEST(FakeGatewayWriter, WritesWhatProtocWritesForTheSameBatch)
{
    QFile expected(QStringLiteral(MAROVELLE_PUSHBATCH_BIN));
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
    // These entries must match the ones the reference file was made from, in content and order,
    // since the comparison is byte for byte.
    const QByteArray batch = FakeGateway::batch(
        {FakeGateway::Entry{1, u"k1"_s,
                            {FakeGateway::event(u"message:new"_s, u"marovelle_ws_ws-own"_s, R"({"id":1})"_ba),
                             FakeGateway::Record{u"marovelle_ws_ws-own"_s, 101, "hello"}}},
         FakeGateway::Entry{2, u"k2"_s, {FakeGateway::event(u"unread"_s, u"g"_s, std::nullopt)}}});
    // Compared as hex, so that a failure prints readable text instead of raw bytes.
    EXPECT_EQ(batch.toHex(), expected.readAll().toHex());
    EXPECT_EQ(describe(RealtimeFrame::eventsFromBatch(batch)),
              uR"(message:new@marovelle_ws_ws-own={"id":1} | unread@g=null)"_s);
}

} // namespace
