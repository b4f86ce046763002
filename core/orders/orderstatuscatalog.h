#pragma once

#include "orderdetail.h"
#include "orderlistservice.h"
#include "orderstatus.h"
#include "orderstatusloader.h"

#include <QObject>

#include <optional>

namespace marovelle {

// The current workspace's order statuses, one for the whole program: the order screens read titles and
// colours here, the order editor which status a new order starts in and whether an order may still be
// edited. Until a workspace's list has loaded it holds the built-in statuses. Loads never fail: a failed or
// empty reply leaves everything as it was. The application makes the one catalog and hands it to whoever
// needs it; there is no global.
class OrderStatusCatalog : public QObject, public OrderStatusLoader {
    Q_OBJECT
    Q_PROPERTY(QString initialKey READ initialKey NOTIFY listChanged)

public:
    explicit OrderStatusCatalog(QObject* parent = nullptr);

    const QList<OrderStatus>& list() const { return m_list; }
    const std::optional<QString>& loadedFor() const { return m_loadedFor; }

    // The first initial status, else the first that is not a system status, else "pending".
    QString initialKey() const;
    std::optional<OrderStatus> status(const QString& key) const;
    // The status's name, else the key itself.
    Q_INVOKABLE QString title(const QString& key) const;
    bool isEditable(const OrderDetail& order) const { return order.status == initialKey(); }

    // Loads the workspace's statuses unless they are loaded already (or `force`). Switching to another
    // workspace shows the built-ins at once, until its own list arrives. A reply is applied only while its
    // workspace is still the latest asked for, so a slow answer for the workspace left behind cannot land in
    // the new one.
    QCoro::Task<> load(OrderListService& service, std::optional<QString> workspaceId, bool force);
    // The main view's load, over the order list endpoints of the given client.
    QCoro::Task<> load(APIClient* api, std::optional<QString> workspaceId, bool force) override;

Q_SIGNALS:
    void listChanged();
    void loadedForChanged();

private:
    void setList(QList<OrderStatus> list);
    void setLoadedFor(std::optional<QString> workspaceId);

    QList<OrderStatus> m_list;
    std::optional<QString> m_loadedFor;
    std::optional<QString> m_latestAsked;
    bool m_showingLoaded = false; // m_list holds m_loadedFor's statuses (not the built-ins of a switch)
};

} // namespace marovelle
