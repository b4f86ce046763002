/*
 * Serves a generated order list that searches, filters and pages on the fake service, and a
 * picture that resembles a QR code. The orders are built once and shared with the request handler,
 * which works out each page from the query. Pages from a chosen number on can be held back by the
 * gate in m_held, so a test can look at a screen while it is still loading.
 */
#include "sessionharness.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

using namespace Qt::StringLiterals;
using marovelle::fakes::FakeReply;
using marovelle::fakes::RecordedRequest;

// Order 1 is o-001, DH0001, 10000 in total, phone 0900000001, dine_in. Statuses go round by i % 3,
// so orders 1, 2 and 3 are confirmed, completed and pending. A heldFrom of 0 holds no page.
void SessionHarness::serveOrders(int count, int heldFrom)
{
    static const QStringList statuses{u"pending"_s, u"confirmed"_s, u"completed"_s};
    auto orders = std::make_shared<QList<QJsonObject>>();
    for (int i = 1; i <= count; ++i) {
        orders->append(QJsonObject{{u"id"_s, u"o-%1"_s.arg(i, 3, 10, QLatin1Char('0'))},
                                   {u"order_number"_s, u"DH%1"_s.arg(i, 4, 10, QLatin1Char('0'))},
                                   {u"status"_s, statuses.at(i % statuses.size())},
                                   {u"total"_s, 10000 * i},
                                   {u"customer_name_snapshot"_s, u"Khách %1"_s.arg(i)},
                                   {u"customer_phone_snapshot"_s, u"09%1"_s.arg(i, 8, 10, QLatin1Char('0'))},
                                   {u"order_type"_s, i % 2 ? u"dine_in"_s : u"pickup"_s},
                                   {u"created_at"_s, u"2026-03-01T08:00:00Z"_s},
                                   {u"line_items"_s, QJsonArray{}}});
    }
    // A fresh gate, made before the handler copies m_held, so that the handler and the test share
    // this one and not a gate from earlier use.
    if (heldFrom > 0)
        m_held = marovelle::fakes::ReplyGate();
    m_service.onRequest("GET", u"/api/orders"_s, [orders, heldFrom, gate = m_held](const RecordedRequest& request) {
        // A missing or unreadable number parses as 0, which becomes page 1 here and a limit of 1
        // below.
        const int page = std::max(1, request.queryValue(u"page"_s).toInt());
        const int limit = std::clamp(request.queryValue(u"limit"_s).toInt(), 1, 100);
        const QString search = request.queryValue(u"search"_s);
        const QString status = request.queryValue(u"status"_s);
        QJsonArray matching;
        for (const QJsonObject& order : std::as_const(*orders)) {
            if ((search.isEmpty() || order.value(u"order_number"_s).toString().contains(search))
                && (status.isEmpty() || order.value(u"status"_s).toString() == status))
                matching.append(order);
        }
        QJsonArray data;
        // With 45 matches and a limit of 20, page 2 covers indexes 20 to 39, page 3 covers 40 to
        // 44 and page 4 is empty. The total in the reply stays 45 on each.
        for (int i = (page - 1) * limit; i < std::min(int(matching.size()), page * limit); ++i)
            data.append(matching.at(i));
        const QJsonDocument reply(QJsonObject{{u"orders"_s, data}, {u"total"_s, matching.size()}});
        const FakeReply answer = FakeReply::json(reply.toJson(QJsonDocument::Compact));
        return heldFrom > 0 && page >= heldFrom ? answer.heldBy(gate) : answer;
    });
    const QJsonArray options{QJsonObject{{u"id"_s, u"def-table"_s}, {u"key"_s, u"table"_s}, {u"name"_s, u"Số bàn"_s},
                                         {u"active"_s, true}}};
    m_service.on("GET", u"/api/order-options"_s, FakeReply::json(QJsonDocument(options).toJson(QJsonDocument::Compact)));
}

QStringList SessionHarness::openedPages() const
{
    QStringList out;
    for (const QUrl& url : m_pageBrowser.opened)
        out.append(url.toString());
    return out;
}

QString SessionHarness::servePicture(const QString& path)
{
    // A 29-module pattern with the three finder squares, enough to look like a QR code on a screenshot.
    QImage image(29 * 8, 29 * 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    const auto module = [&](int x, int y) {
        for (int dy = 0; dy < 8; ++dy)
            for (int dx = 0; dx < 8; ++dx)
                image.setPixel(x * 8 + dx, y * 8 + dy, qRgb(0, 0, 0));
    };
    for (int y = 0; y < 29; ++y) {
        for (int x = 0; x < 29; ++x) {
            // The squares are 7 modules wide: columns 0 to 6 and 22 to 28 at the top, and 0 to 6
            // again at the bottom left.
            const bool finder = ((x < 7 || x > 21) && y < 7) || (x < 7 && y > 21);
            // Within a square the outer ring and the middle 3 × 3 are dark. The remainder by 22
            // maps 22–28 onto 0–6, so one test for 2 to 4 finds every centre. Elsewhere a fixed
            // formula fills the modules, so each run draws the same picture.
            if (finder ? (x % 28 == 0 || x == 6 || x == 22 || y % 28 == 0 || y == 6 || y == 22
                          || ((x % 22) >= 2 && (x % 22) <= 4 && (y % 22) >= 2 && (y % 22) <= 4))
                       : ((x * 7 + y * 13) % 5 < 2))
                module(x, y);
        }
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    m_service.on("GET", path, FakeReply{200, png, {{"Content-Type", "image/png"}}});
    // The path is appended as it is, so it has to start with a slash.
    return m_service.baseUrl().toString(QUrl::StripTrailingSlash) + path;
}
