#include "sessionharness.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

using namespace Qt::StringLiterals;
using marovelle::fakes::FakeReply;
using marovelle::fakes::RecordedRequest;

void SessionHarness::serveOrders(int count)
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
    m_service.onRequest("GET", u"/api/orders"_s, [orders](const RecordedRequest& request) {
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
        for (int i = (page - 1) * limit; i < std::min(int(matching.size()), page * limit); ++i)
            data.append(matching.at(i));
        const QJsonDocument reply(QJsonObject{{u"orders"_s, data}, {u"total"_s, matching.size()}});
        return FakeReply::json(reply.toJson(QJsonDocument::Compact));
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
