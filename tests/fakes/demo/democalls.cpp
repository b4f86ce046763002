/*
 * Serves a shop's phone log, the claim of a waiting call, and a recording to play. The log is
 * built anew for each request from fixed entries and one start time, so repeated reads agree. The
 * routes store nothing: claiming a call leaves the log as it was. Requests from another workspace
 * get an empty log, a 409 or a 404, while the audio file itself is served without that check.
 */
#include "democalls.h"

#include "democustomers.h"
#include "fakes/fakeservice.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace marovelle::fakes {

namespace {

// Pads the number to three digits, so a count of 40 gives "cus-040". It has to match the ids the
// customer register hands out, or the newest customer loses these calls.
const QString newestCustomer = u"cus-%1"_s.arg(DemoCustomers::customerCount, 3, 10, QLatin1Char('0'));

bool ownWorkspaceAsked(const RecordedRequest& request)
{
    return request.header("X-Workspace-Id") == "ws-own";
}

// The log's times, counted back from the service's start.
struct Times {
    QDateTime seededAt;
    QString at(qint64 minutesAgo) const { return seededAt.addSecs(-minutesAgo * 60).toString(Qt::ISODate); }
};

// The newest customer gets three fixed calls, made 35 minutes, 26 hours and 3 minutes before the
// start. Others go by the number in their id.
QJsonArray callsOf(const Times& times, const QString& customerId)
{
    const auto at = [&times](qint64 minutesAgo) { return times.at(minutesAgo); };
    if (customerId == newestCustomer) {
        return {QJsonObject{{u"id"_s, u"call-out-1"_s}, {u"status"_s, u"completed"_s}, {u"direction"_s, u"out"_s},
                            {u"customer_id"_s, customerId}, {u"duration"_s, 75}, {u"has_recording"_s, true},
                            {u"created_at"_s, at(35)},
                            {u"handled_by"_s, QJsonObject{{u"id"_s, u"u-lan"_s}, {u"name"_s, u"Nguyễn Thị Lan"_s}}}},
                QJsonObject{{u"id"_s, u"call-in-1"_s}, {u"status"_s, u"completed"_s}, {u"customer_id"_s, customerId},
                            {u"duration"_s, 142}, {u"has_recording"_s, false}, {u"created_at"_s, at(26 * 60)},
                            {u"handled_by"_s, QJsonObject{{u"id"_s, u"u-minh"_s}, {u"name"_s, u"Minh"_s}}}},
                QJsonObject{{u"id"_s, u"call-wait-1"_s}, {u"status"_s, u"waiting"_s}, {u"customer_id"_s, customerId},
                            {u"created_at"_s, at(3)}}};
    }
    const int number = customerId.mid(4).toInt();
    // Without the prefix check an unrelated id would slip through, because text that is no number
    // converts to 0 and 0 is divisible by 3.
    if (!customerId.startsWith(u"cus-"_s) || number % 3 != 0)
        return {};
    // For "cus-006" the number is 6: a call of 36 seconds, 540 minutes (9 hours) before the start.
    // "cus-007" has no calls.
    return {QJsonObject{{u"id"_s, u"call-"_s + customerId}, {u"status"_s, u"completed"_s},
                        {u"customer_id"_s, customerId}, {u"duration"_s, 30 + number}, {u"created_at"_s, at(number * 90)}}};
}

// The hotline's log: two callers waiting (one who hid the number), one being served by a colleague, and the
// newest customer's calls with the recording.
QJsonArray hotlineLog(const Times& times)
{
    const auto at = [&times](qint64 minutesAgo) { return times.at(minutesAgo); };
    const QJsonObject hotline{{u"hotline_number"_s, u"1900 6868"_s}, {u"hotline_name"_s, u"Tổng đài Tiệm Bánh Lan"_s}};
    QJsonArray log{
        QJsonObject{{u"id"_s, u"call-wait-2"_s}, {u"status"_s, u"waiting"_s}, {u"customer_phone"_s, u"+84 912 345 678"_s},
                    {u"created_at"_s, at(1)}},
        QJsonObject{{u"id"_s, u"call-wait-3"_s}, {u"status"_s, u"waiting"_s}, {u"created_at"_s, at(2)}},
        QJsonObject{{u"id"_s, u"call-busy-1"_s}, {u"status"_s, u"in_progress"_s}, {u"customer_phone"_s, u"0987654321"_s},
                    {u"customer_name"_s, u"Trần Văn Bình"_s}, {u"created_at"_s, at(6)}, {u"answered_at"_s, at(5)},
                    {u"handled_by"_s, QJsonObject{{u"id"_s, u"u-minh"_s}, {u"name"_s, u"Minh"_s}}}},
    };
    for (const QJsonValue& call : callsOf(times, newestCustomer))
        log.append(call);
    for (qsizetype i = 0; i < log.size(); ++i) {
        QJsonObject call = log[i].toObject();
        for (auto it = hotline.begin(); it != hotline.end(); ++it)
            call.insert(it.key(), it.value());
        // Reading an array element yields a copy, so the call with its hotline fields has to be
        // written back to its place.
        log[i] = call;
    }
    return log;
}

FakeReply json(const QJsonValue& value)
{
    return FakeReply::json(value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                                           : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
}

} // namespace

// Writes the 44-byte header field by field and then the samples. For 4 seconds that is 32000
// samples, 64000 data bytes and 64044 bytes in all.
QByteArray DemoCalls::recording(double seconds)
{
    constexpr quint32 rate = 8000;
    const auto samples = quint32(seconds * rate);
    QByteArray wav;
    // WAV numbers are little-endian, so they are converted first and the bytes come out the same
    // on any host.
    const auto put32 = [&wav](quint32 v) { v = qToLittleEndian(v); wav.append(reinterpret_cast<const char*>(&v), 4); };
    const auto put16 = [&wav](quint16 v) { v = qToLittleEndian(v); wav.append(reinterpret_cast<const char*>(&v), 2); };
    wav.append("RIFF");
    // The size of all that follows this field: 4 bytes for "WAVE", 24 for the format chunk, 8 for
    // the data chunk's header, then two bytes per sample.
    put32(36 + samples * 2);
    wav.append("WAVEfmt ");
    put32(16);
    put16(1); // PCM
    put16(1); // mono
    put32(rate);
    // Bytes per second: 8000 samples of 2 bytes make 16000. The next two fields are the bytes per
    // sample frame and the bits per sample, and all of them must agree.
    put32(rate * 2);
    put16(2);
    put16(16);
    wav.append("data");
    put32(samples * 2);
    // The peak of 6000 stays well inside the 16-bit range of 32767, so no sample overflows.
    for (quint32 i = 0; i < samples; ++i)
        put16(quint16(qint16(6000 * std::sin(2 * std::numbers::pi * 440 * i / rate))));
    return wav;
}

void DemoCalls::install(FakeService& service, QDateTime seededAt)
{
    // Read once here, so the service's address must already be final when install() is called.
    const QString base = service.baseUrl().toString();
    const Times times{seededAt.toUTC()};
    service.onRequest("GET", u"/api/calls"_s, [times](const RecordedRequest& request) {
        const QString customer = request.queryValue(u"customer_id"_s);
        QJsonArray calls;
        if (ownWorkspaceAsked(request))
            calls = customer.isEmpty() ? hotlineLog(times) : callsOf(times, customer);
        return json(QJsonObject{{u"data"_s, calls}});
    });
    // Taking a waiting call: the PBX dials the caller's line; anything else was taken already.
    service.onRequest("POST", u"/api/calls/*/answer"_s, [](const RecordedRequest& request) {
        // Splitting "/api/calls/call-wait-2/answer" leaves an empty part before the first slash,
        // which puts the id at index 3.
        const QString id = QString::fromUtf8(request.path.split('/').value(3));
        if (!ownWorkspaceAsked(request) || !id.startsWith(u"call-wait-"_s))
            return FakeReply::json(409, R"({"message":"Cuộc gọi đã có người nhận"})");
        // "call-wait-" is 10 characters long, so "call-wait-2" leaves "2" and the number to dial
        // is "92".
        QJsonObject claim{{u"id"_s, id}, {u"dial"_s, u"9"_s + id.mid(10)}};
        if (id == u"call-wait-2"_s)
            claim.insert(u"customer_phone"_s, u"+84 912 345 678"_s);
        return json(claim);
    });
    service.onRequest("GET", u"/api/calls/*/recording"_s, [base](const RecordedRequest& request) {
        const QString id = QString::fromUtf8(request.path.split('/').value(3));
        if (!ownWorkspaceAsked(request) || id != u"call-out-1"_s)
            return FakeReply::json(404, R"({"message":"Không tìm thấy"})");
        return json(QJsonObject{{u"url"_s, base + u"/demo-recordings/"_s + id + u".wav"_s}});
    });
    // Generated once and shared by all downloads; the handler's copy only adds a reference to the
    // same bytes.
    const QByteArray tone = recording(4);
    service.onRequest("GET", u"/demo-recordings/*"_s, [tone](const RecordedRequest&) {
        FakeReply reply{200, tone, {{"Content-Type", "audio/wav"}}};
        return reply;
    });
}

} // namespace marovelle::fakes
