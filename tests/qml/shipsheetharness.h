#pragma once

#include "fakes/fakeservice.h"
#include "shipping/apishippingservice.h"
#include "orderdetail/shiporderviewmodel.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QQmlEngine>

#include <memory>

namespace marovelle {
class APIClient;
}

// The ship sheet's opener for its tests: an API client on the fake service with the shipping routes, and
// ship view models it keeps (as the order detail does), so that a booking outlives the sheet. A booking can
// be held before it leaves, until the test lets it go.
class ShipSheetHarness : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int shippedCount READ shippedCount NOTIFY shippedCountChanged)

public:
    explicit ShipSheetHarness(QObject* parent = nullptr);
    ~ShipSheetHarness() override;

    // A model for order "o1" of "Chị Lan" with the first `options` of three channels and the address.
    Q_INVOKABLE marovelle::ShipOrderViewModel* makeModel(int options, const QString& address);
    Q_INVOKABLE void answerQuotes(const QString& json);
    Q_INVOKABLE void answerBooking(int status, const QString& json);
    Q_INVOKABLE void holdBookings(bool hold) { m_hold = hold; }
    Q_INVOKABLE void releaseBooking();
    // The recorded requests whose path matches ("*" one segment), and the body of the last one.
    Q_INVOKABLE int requestCount(const QString& method, const QString& path) const;
    Q_INVOKABLE QString lastBody(const QString& method, const QString& path) const;

    int shippedCount() const { return m_shippedCount; }

Q_SIGNALS:
    void shippedCountChanged();

private:
    class GatedService;

    marovelle::fakes::FakeService m_server;
    QNetworkAccessManager m_network;
    std::unique_ptr<marovelle::APIClient> m_client;
    std::unique_ptr<GatedService> m_service;
    bool m_hold = false;
    int m_shippedCount = 0;
};
