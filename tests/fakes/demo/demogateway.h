#pragma once

#include "fakes/fakegateway.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

namespace marovelle::fakes {

class FakeService;

// The realtime gateway of the try-out: a FakeGateway on its own loopback port, handed out by the demo
// service's /api/auth/im, and a demo customer who writes now and then, announced to the own workspace's group
// with "message:new" and "unread" as the real service does.
class DemoGateway : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds customerPeriod{45};

    explicit DemoGateway(QObject* parent = nullptr);

    // Starts the gateway and installs the credentials route; false when no port could be had.
    bool start(FakeService& service);
    FakeGateway& gateway() { return m_gateway; }

    // What the demo customer writes into; it answers the conversation written to ("" for none).
    void setCustomer(std::function<QString()> writes) { m_writes = std::move(writes); }

    // One message of the demo customer: the events the service sends when a customer writes.
    void customerWrites();

private:
    FakeGateway m_gateway;
    QTimer m_customer;
    std::function<QString()> m_writes;
};

} // namespace marovelle::fakes
