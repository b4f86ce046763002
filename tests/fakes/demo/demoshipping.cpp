/*
 * Answers four shipping requests from fixed tables: a channel list, price quotes, a booking and a
 * cancellation. A quote id given out by the quote handler is looked up again in the same table
 * when the order is shipped, so nothing is remembered between the two calls. Booking and
 * cancelling write a "shipping" object into the order inside the shared order book, where later
 * readers of that book see it. Cancelling needs a shipment already on the order.
 */
#include "demoshipping.h"

#include "fakes/fakeservice.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace marovelle::fakes {

namespace {

const QString ownWorkspace = u"ws-own"_s;

// The order id in "/api/shipping/orders/<id>/<action>".
QString orderIdOf(const RecordedRequest& request)
{
    // The leading slash makes an empty first part, so "/api/shipping/orders/o-1/ship" splits into
    // "", "api", "shipping", "orders", "o-1", "ship" and the id is part 4.
    const QList<QByteArray> parts = request.path.split('/');
    return parts.size() > 4 ? QUrl::fromPercentEncoding(parts.at(4)) : QString();
}

FakeReply reply(const QJsonObject& object)
{
    return FakeReply::json(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

FakeReply notFound()
{
    return FakeReply::json(404, R"({"message":"Không tìm thấy đơn hàng"})");
}

// An empty service or eta means there is none to state; the quote reply then leaves that key out.
struct Quote {
    const char* id;
    QString carrier;
    QString service;
    double fee;
    QString eta;
    // Must equal a Channel id and keep its "ch-" prefix: the ship handler cuts three characters
    // off it to get the provider.
    const char* channel;
};

// The shop's two couriers, the ones the order detail's "Giao hàng (AllinGo / Ahamove)" names.
struct Channel {
    const char* id;
    const char* provider;
    QString name;
};

const QList<Channel>& channels()
{
    static const QList<Channel> list{{"ch-allingo", "allingo", u"AllinGo"_s}, {"ch-ahamove", "ahamove", u"Ahamove"_s}};
    return list;
}

// The list is static and const, so the ship handler can hold a pointer to one of its entries.
const QList<Quote>& quotes()
{
    static const QList<Quote> list{
        {"q-aha-fast", u"Ahamove"_s, u"Siêu tốc"_s, 32000, u"Trong 1 giờ"_s, "ch-ahamove"},
        {"q-aha-eco", u"Ahamove"_s, u"Tiết kiệm"_s, 22000, u"2–4 giờ"_s, "ch-ahamove"},
        {"q-allingo", u"AllinGo"_s, QString(), 27000, QString(), "ch-allingo"},
    };
    return list;
}

} // namespace

void DemoShipping::install(FakeService& service, std::shared_ptr<DemoOrderBook> book)
{
    service.onRequest("GET", u"/api/shipping/options"_s, [](const RecordedRequest& request) {
        QJsonArray list;
        for (const Channel& channel : channels()) {
            if (request.workspaceId() == ownWorkspace) {
                list.append(QJsonObject{{u"id"_s, QString::fromLatin1(channel.id)},
                                        {u"provider"_s, QString::fromLatin1(channel.provider)},
                                        {u"name"_s, channel.name}});
            }
        }
        return FakeReply::json(QJsonDocument(list).toJson(QJsonDocument::Compact));
    });
    service.onRequest("POST", u"/api/shipping/orders/*/quote"_s, [](const RecordedRequest& request) {
        // The order id in the path is not looked at here; only the address is required, and one
        // made of spaces counts as missing.
        const QJsonObject body = request.jsonBody();
        if (body[u"dropoff"_s][u"address"_s].toString().trimmed().isEmpty())
            return FakeReply::json(400, R"({"message":"Thiếu địa chỉ giao hàng"})");
        // A chosen channel prices alone; without one, every channel does.
        const QString option = body[u"option_id"_s].toString();
        // Stays the joint name when no option is given or when it matches no channel; in the
        // second case the quotes list comes out empty.
        QString provider = u"AllinGo & Ahamove"_s;
        for (const Channel& channel : channels()) {
            if (option == QLatin1StringView(channel.id))
                provider = channel.name;
        }
        QJsonArray list;
        for (const Quote& q : quotes()) {
            if (!option.isEmpty() && option != QLatin1StringView(q.channel))
                continue;
            QJsonObject quote{{u"id"_s, QString::fromLatin1(q.id)}, {u"carrier"_s, q.carrier}, {u"fee"_s, q.fee}};
            if (!q.service.isEmpty())
                quote.insert(u"service"_s, q.service);
            if (!q.eta.isEmpty())
                quote.insert(u"eta"_s, q.eta);
            list.append(quote);
        }
        return reply({{u"provider_name"_s, provider}, {u"quotes"_s, list}});
    });
    service.onRequest("POST", u"/api/shipping/orders/*/ship"_s, [book](const RecordedRequest& request) {
        const QString quoteId = request.jsonBody()[u"quote_id"_s].toString();
        const Quote* picked = nullptr;
        for (const Quote& q : quotes()) {
            if (quoteId == QLatin1StringView(q.id))
                picked = &q;
        }
        // Checked before the order is looked up, so an unknown quote id gives 409 even for an
        // order that does not exist.
        if (!picked)
            return FakeReply::json(409, R"({"message":"Báo giá đã hết hiệu lực, vui lòng lấy lại giá"})");
        // The loop variable is a reference, so the insert below changes the book's own order and
        // not a copy.
        for (QJsonObject& order : book->orders[request.workspaceId()]) {
            if (order[u"id"_s].toString() != orderIdOf(request))
                continue;
            // mid(3) turns "ch-ahamove" into "ahamove", the provider value the options list gives
            // for the same channel.
            QJsonObject shipping{{u"provider"_s, QString::fromLatin1(picked->channel).mid(3)},
                                 {u"carrier"_s, picked->carrier},
                                 {u"fee"_s, picked->fee},
                                 {u"state"_s, u"created"_s},
                                 {u"status_text"_s, u"Đang tìm tài xế"_s},
                                 {u"external_id"_s, u"DEMO-"_s + order[u"order_number"_s].toString()},
                                 {u"channel_id"_s, QString::fromLatin1(picked->channel)}};
            if (!picked->service.isEmpty())
                shipping.insert(u"service"_s, picked->service);
            // Replaces an earlier shipment whole, so an order can be booked again after a
            // cancellation.
            order.insert(u"shipping"_s, shipping);
            return reply(order);
        }
        return notFound();
    });
    service.onRequest("POST", u"/api/shipping/orders/*/cancel"_s, [book](const RecordedRequest& request) {
        for (QJsonObject& order : book->orders[request.workspaceId()]) {
            if (order[u"id"_s].toString() != orderIdOf(request))
                continue;
            // toObject gives a copy, so the changed object has to be inserted back. Carrier, fee
            // and external id survive the cancellation.
            QJsonObject shipping = order[u"shipping"_s].toObject();
            if (shipping.isEmpty())
                return FakeReply::json(400, R"({"message":"Đơn chưa có vận đơn"})");
            shipping.insert(u"state"_s, u"cancelled"_s);
            shipping.insert(u"status_text"_s, u"Đã huỷ giao hàng"_s);
            order.insert(u"shipping"_s, shipping);
            return reply(order);
        }
        return notFound();
    });
}

} // namespace marovelle::fakes
