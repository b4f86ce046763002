/*
 * Runs ship view models against a scripted HTTP server through the real client and adapter, so
 * tests choose the replies and read back the requests. A model's calls pass through GatedService
 * to the client; bookings alone may pause there, while m_hold is set, until releaseBooking()
 * resumes them. The constructor starts the server before reading its base URL, then sets default
 * replies: no quotes, and a booking that succeeds.
 */
#include "shipsheetharness.h"

#include "api/apiclient.h"
#include "api/authtokenprovider.h"
#include "foundation/cancellation.h"

using namespace Qt::StringLiterals;
using namespace marovelle;

namespace {

class FixedToken final : public AuthTokenProvider {
public:
    QCoro::Task<std::optional<QString>> idToken() override { co_return std::optional<QString>(u"token"_s); }
};

} // namespace

// The adapter, with bookings that may wait at a gate before they go out.
class ShipSheetHarness::GatedService final : public ShippingService {
public:
    // Keeps a reference to the harness's flag instead of a copy, so holdBookings() affects later
    // bookings without a call to this object.
    GatedService(APIClient& client, const bool& hold) : m_api(client), m_hold(hold) {}

    void open()
    {
        // The list is emptied before anything resumes: a resumed booking may run straight on and
        // lead to another ship(), which would append to the list during the loop. It also means
        // each completion is called once.
        for (auto& resume : std::exchange(m_waiting, {}))
            resume();
    }

    QCoro::Task<QList<ShippingOption>> shippingOptions() override { co_return co_await m_api.shippingOptions(); }
    QCoro::Task<ShippingQuoteResult> shippingQuotes(QString orderId, std::optional<QString> optionId, QString address,
                                                    std::optional<QString> name, std::optional<QString> phone,
                                                    std::optional<double> weightKg) override
    {
        co_return co_await m_api.shippingQuotes(std::move(orderId), std::move(optionId), std::move(address),
                                                std::move(name), std::move(phone), weightKg);
    }
    QCoro::Task<OrderDetail> cancelShipping(QString orderId) override
    {
        co_return co_await m_api.cancelShipping(std::move(orderId));
    }
    QCoro::Task<OrderDetail> ship(QString orderId, QString quoteId) override
    {
        // The flag is read once per booking. Clearing it later frees nobody already waiting; only
        // open() does, and until then the server has no request to count.
        if (m_hold) {
            Suspension gate([this](Suspension::Completion done) { m_waiting.append(std::move(done)); }, {});
            co_await gate;
        }
        co_return co_await m_api.ship(std::move(orderId), std::move(quoteId));
    }

private:
    APIShippingService m_api;
    const bool& m_hold;
    QList<Suspension::Completion> m_waiting;
};

ShipSheetHarness::ShipSheetHarness(QObject* parent) : QObject(parent)
{
    m_server.start();
    m_client = std::make_unique<APIClient>(m_server.baseUrl(), std::make_shared<FixedToken>(), m_network);
    m_client->setWorkspace(u"ws-own"_s);
    m_service = std::make_unique<GatedService>(*m_client, m_hold);
    answerQuotes(u"{\"quotes\":[]}"_s);
    answerBooking(200, u"{\"id\":\"o1\"}"_s);
}

// Left to QObject, the children would be deleted in the base destructor, after m_service and
// m_client are gone.
ShipSheetHarness::~ShipSheetHarness()
{
    // The models' work ends before the service and the client it runs on.
    qDeleteAll(findChildren<ShipOrderViewModel*>(Qt::FindDirectChildrenOnly));
}

ShipOrderViewModel* ShipSheetHarness::makeModel(int options, const QString& address)
{
    const QList<ShippingOption> channels{{u"s1"_s, u"ahamove"_s, u"Ahamove"_s},
                                         {u"s2"_s, u"grab"_s, u"GrabExpress"_s},
                                         {u"s3"_s, u"lalamove"_s, u"Lalamove"_s}};
    OrderDetail order;
    order.id = u"o1"_s;
    order.orderNumber = u"DH001"_s;
    order.customerName = u"Chị Lan"_s;
    order.customerPhone = u"0901234567"_s;
    // With options 2 the model gets "s1" and "s2", with 0 none, and above 3 all three. An empty
    // address is passed as no address.
    auto* model = new ShipOrderViewModel(order, *m_service, channels.mid(0, options),
                                         address.isEmpty() ? std::nullopt : std::optional(address), {}, this);
    // Keeps the QML garbage collector from deleting a model that an invokable returned; it lives
    // until the harness is destroyed.
    QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    connect(model, &ShipOrderViewModel::shipped, this, [this] {
        ++m_shippedCount;
        Q_EMIT shippedCountChanged();
    });
    return model;
}

void ShipSheetHarness::answerQuotes(const QString& json)
{
    m_server.on("POST", u"/api/shipping/orders/*/quote"_s, fakes::FakeReply::json(json.toUtf8()));
}

void ShipSheetHarness::answerBooking(int status, const QString& json)
{
    m_server.on("POST", u"/api/shipping/orders/*/ship"_s, fakes::FakeReply::json(status, json.toUtf8()));
}

void ShipSheetHarness::releaseBooking()
{
    m_service->open();
}

int ShipSheetHarness::requestCount(const QString& method, const QString& path) const
{
    return int(m_server.requestsTo(method.toUtf8(), path).size());
}

QString ShipSheetHarness::lastBody(const QString& method, const QString& path) const
{
    const auto requests = m_server.requestsTo(method.toUtf8(), path);
    // No matching request gives an empty string, the same as a request with an empty body;
    // requestCount() tells them apart.
    return requests.isEmpty() ? QString() : QString::fromUtf8(requests.last().body);
}
