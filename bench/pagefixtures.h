/*
 * Builds JSON reply bodies in memory and offers a small timer for comparing two pieces of work on
 * them. The builders draw every field from the record's index or from constants, so equal counts
 * give equal bytes and separate benchmarks can build their own copy and still be compared.
 * Remainders of the index decide which optional fields a record carries, which makes the decoders
 * meet both present and absent keys. The benchmarks build a body once, decode it in their loop,
 * and call the timer afterwards for the ratio.
 */
#pragma once

// Pages as the service sends them, shared by the decoding benchmarks: mostly text, some images, replies, bank
// notices, orders and reactions; conversations on every channel with previews and unread counts.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTime>

#include <algorithm>
#include <limits>

namespace marovelle::bench {

using namespace Qt::StringLiterals;

// A page as the service sends it: mostly text, some images, replies, bank notices, orders and reactions.
inline QByteArray messagePage(int count)
{
    QJsonArray data;
    for (int i = 0; i < count; ++i) {
        const bool agent = i % 3 == 0;
        // Times start at 08:00 at +07:00 and step by 37 seconds plus a millisecond, so the
        // fractions vary: message 999 is at 18:16:03.999. QTime wraps at midnight without moving
        // the date, so times rise steadily only up to index 1556; 1557 falls at 00:00 on the same
        // day.
        QJsonObject m{{u"id"_s, u"msg-%1"_s.arg(i, 6, 10, QChar(u'0'))},
                      {u"conversation_id"_s, u"conv-000042"_s},
                      {u"sender_type"_s, agent ? u"agent"_s : u"contact"_s},
                      {u"content"_s, u"Dạ shop ơi, mẫu này còn size M không ạ? Em lấy 2 cái nhé (%1)"_s.arg(i)},
                      {u"message_type"_s, i % 10 == 0 ? u"image"_s : u"text"_s},
                      {u"status"_s, agent ? u"delivered"_s : u"read"_s},
                      {u"created_at"_s, QDateTime(QDate(2024, 5, 1), QTime(8, 0).addSecs(i * 37).addMSecs(i % 1000),
                                                  Qt::OffsetFromUTC, 7 * 3600)
                                            .toString(Qt::ISODateWithMs)}};
        // The same test as for message_type above, so an image always has its URL and a text never
        // does.
        if (i % 10 == 0)
            m.insert(u"media_url"_s, u"https://cdn.example.vn/m/%1.jpg"_s.arg(i));
        // The inner tests use 8, 20 and 28, all multiples of 4, so none of their cases is lost
        // here. Message 40 has a reply and a bank notice, 56 a reply and an order, 0 all three.
        if (i % 4 == 0) {
            QJsonObject metadata{{u"sender_name"_s, agent ? u"Lan"_s : u"Chị Hoa"_s}};
            if (i % 8 == 0) {
                metadata.insert(u"reply_to_preview"_s, u"Còn hàng không em?"_s);
                metadata.insert(u"reply_to_sender_name"_s, u"Chị Hoa"_s);
            }
            if (i % 20 == 0)
                metadata.insert(u"bank_tx"_s, QJsonObject{{u"amount"_s, 150000 + i}});
            if (i % 28 == 0)
                metadata.insert(u"order"_s, QJsonObject{{u"id"_s, u"ord-%1"_s.arg(i)}, {u"order_number"_s, u"DH-%1"_s.arg(i)}});
            m.insert(u"metadata"_s, metadata);
        }
        // The second reaction leaves out reactor_name, so the decoder also meets a reaction
        // without one.
        if (i % 5 == 0) {
            m.insert(u"reactions"_s, QJsonArray{QJsonObject{{u"icon"_s, u"/-heart"_s}, {u"reactor_name"_s, u"Lan"_s}},
                                                QJsonObject{{u"icon"_s, u"/-strong"_s}}});
        }
        data.append(m);
    }
    // The total is a constant, unrelated to count: the page reads as one part of a longer chat.
    const QJsonObject page{{u"data"_s, data}, {u"total"_s, 5000}, {u"page"_s, 1}, {u"limit"_s, count}};
    return QJsonDocument(page).toJson(QJsonDocument::Compact);
}

inline QByteArray conversationPage(int count)
{
    // Six entries, matching the i % 6 used for both channel_id and channel_type, so an id always
    // goes with the same type: conversation 7 is ch-1 on zalo_oa. A change in length must be made
    // in both places.
    static const QString channels[] = {u"facebook"_s, u"zalo_oa"_s, u"whatsapp"_s, u"telegram"_s, u"webchat"_s, u"casso"_s};
    QJsonArray data;
    for (int i = 0; i < count; ++i) {
        QJsonObject c{{u"id"_s, u"conv-%1"_s.arg(i, 6, 10, QChar(u'0'))},
                      {u"status"_s, i % 7 == 0 ? u"pending"_s : u"open"_s},
                      {u"channel_id"_s, u"ch-%1"_s.arg(i % 6)},
                      {u"channel_type"_s, channels[i % 6]},
                      {u"channel_name"_s, u"Shop Hoa Mai"_s},
                      {u"contact_id"_s, u"ct-%1"_s.arg(i)},
                      {u"contact_name"_s, u"Nguyễn Thị Hoa %1"_s.arg(i)},
                      {u"contact_avatar"_s, u"https://cdn.example.vn/a/%1.jpg"_s.arg(i)},
                      {u"contact_is_group"_s, false},
                      {u"last_message"_s, u"Dạ em cảm ơn chị, em chuyển khoản rồi ạ"_s},
                      {u"last_message_type"_s, u"text"_s},
                      {u"last_message_at"_s, QDateTime(QDate(2024, 5, 1), QTime(9, 0).addSecs(i * 91), Qt::UTC)
                                                 .toString(Qt::ISODate)},
                      {u"unread_count"_s, i % 4}};
        if (i % 3 == 0)
            c.insert(u"customer_id"_s, u"cus-%1"_s.arg(i));
        // Adding i to an eight-digit base keeps the number at ten digits: conversation 15 gets
        // 0910000015, and a customer id too, being a multiple of 3 as well.
        if (i % 5 == 0)
            c.insert(u"contact_phone"_s, u"09%1"_s.arg(10000000 + i));
        data.append(c);
    }
    const QJsonObject page{{u"data"_s, data}, {u"total"_s, 240}, {u"page"_s, 1}, {u"limit"_s, count}};
    return QJsonDocument(page).toJson(QJsonDocument::Compact);
}

// The fastest of a few timed runs, in nanoseconds.
template<typename Work>
qint64 fastestOf(int runs, Work work)
{
    // Starts at the largest value so that the first run always replaces it; with runs at 0 or
    // below, that value is what comes back.
    qint64 best = std::numeric_limits<qint64>::max();
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        // Keeps the minimum rather than a mean, since interruptions can only lengthen a run.
        best = std::min(best, timer.nsecsElapsed());
    }
    return best;
}

} // namespace marovelle::bench
