/*
 * Serves a local gateway's address through the service's credentials route and, on a timer, pushes
 * event pairs to the own workspace's group. The address exists only once the gateway runs, so
 * start brings it up first; if that fails, neither the route nor the timer is set.
 */
#include "demogateway.h"

#include "fakes/fakeservice.h"
#include "realtime/realtimeevent.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace marovelle::fakes {

namespace {
const QString demoUser = u"u-lan"_s;
const QString demoWorkspace = u"ws-own"_s;
} // namespace

DemoGateway::DemoGateway(QObject* parent) : QObject(parent)
{
    connect(&m_customer, &QTimer::timeout, this, &DemoGateway::customerWrites);
}

bool DemoGateway::start(FakeService& service)
{
    if (!m_gateway.start())
        return false;
    const QJsonObject im{{u"userID"_s, demoUser},
                         {u"token"_s, u"demo-gateway-token"_s},
                         {u"wsAddr"_s, m_gateway.address()},
                         {u"platformID"_s, 5},
                         {u"expireTimeSeconds"_s, 86400}};
    service.on("GET", u"/api/auth/im"_s, FakeReply::json(QJsonDocument(QJsonObject{{u"im"_s, im}}).toJson()));
    m_customer.start(customerPeriod);
    return true;
}

void DemoGateway::customerWrites()
{
    const QString group = RealtimeEvent::groupForRoom(demoWorkspace);
    // The callback runs before the push, so a client that refetches on the event can already find
    // the new message. An empty answer falls back to c-demo-1.
    const QString written = m_writes ? m_writes() : QString();
    const QByteArray conversation =
        QJsonDocument(QJsonObject{{u"conversation_id"_s, written.isEmpty() ? u"c-demo-1"_s : written}})
            .toJson(QJsonDocument::Compact);
    m_gateway.push({FakeGateway::event(u"message:new"_s, group, conversation),
                    FakeGateway::event(u"unread"_s, group, conversation)});
}

} // namespace marovelle::fakes
