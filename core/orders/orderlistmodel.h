#pragma once

#include "orderdetail.h"

#include <QAbstractListModel>
#include <QList>

namespace marovelle {

// The rows of the order list. Every change is told row by row: a new first page is merged by order id
// (kept rows move or change in place, so the view keeps its scroll position and selection), a page is
// appended, and a status change replaces or removes one row.
class OrderListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        OrderNumberRole,
        StatusRole,
        CustomerRole,
        TotalRole,
        CreatedAtRole,
        OrderTypeRole,
        PaidRole,
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_orders.size()); }
    const QList<OrderDetail>& orders() const { return m_orders; }
    int indexOf(const QString& id) const;

    // Makes the rows equal to `orders` (ids unique) with inserts, moves, removals and changes.
    void setOrders(const QList<OrderDetail>& orders);
    void append(const QList<OrderDetail>& orders);
    void replace(int row, const OrderDetail& order);
    void remove(int row);

Q_SIGNALS:
    void countChanged();

private:
    void removeAt(int row);

    QList<OrderDetail> m_orders;
};

} // namespace marovelle
