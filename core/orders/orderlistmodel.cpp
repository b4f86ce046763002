/*
 * Serves the orders to views by role and keeps m_orders and the views in step: each insertion,
 * move or removal of rows sits between its begin and end call, and a changed row is told through
 * dataChanged. setOrders merges in two passes, first removing rows that are no longer wanted, then
 * walking the new order.
 */
#include "orderlistmodel.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace marovelle {

int OrderListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant OrderListModel::data(const QModelIndex& index, int role) const
{
    // Turns away invalid indexes and rows out of range, which at() below must not be given.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const OrderDetail& order = m_orders.at(index.row());
    switch (role) {
    case IdRole: return order.id;
    case OrderNumberRole: return order.orderNumber;
    case StatusRole: return order.status;
    case CustomerRole: return order.customerDisplay();
    case TotalRole: return order.total;
    // A missing time becomes an invalid QVariant, which QML sees as undefined.
    case CreatedAtRole: return order.createdAt ? QVariant(*order.createdAt) : QVariant();
    case OrderTypeRole: return order.orderType ? QVariant(*order.orderType) : QVariant();
    case PaidRole: return order.paidAt.has_value();
    default: return {};
    }
}

QHash<int, QByteArray> OrderListModel::roleNames() const
{
    return {{IdRole, "orderId"},        {OrderNumberRole, "orderNumber"}, {StatusRole, "status"},
            {CustomerRole, "customer"}, {TotalRole, "total"},             {CreatedAtRole, "createdAt"},
            {OrderTypeRole, "orderType"}, {PaidRole, "paid"}};
}

int OrderListModel::indexOf(const QString& id) const
{
    for (int row = 0; row < count(); ++row) {
        if (m_orders.at(row).id == id)
            return row;
    }
    return -1;
}

void OrderListModel::setOrders(const QList<OrderDetail>& orders)
{
    const int before = count();
    QSet<QString> wanted;
    for (const OrderDetail& order : orders)
        wanted.insert(order.id);
    // Rows that went, from the bottom so the row numbers above stay right.
    for (int row = count() - 1; row >= 0; --row) {
        if (!wanted.contains(m_orders.at(row).id))
            removeAt(row);
    }
    // Now every row is wanted: walk the new order, moving kept rows up into place or inserting new ones.
    for (int i = 0; i < orders.size(); ++i) {
        // Rows before i already equal the new list. Going from A, B, C to C, A, D: B has been
        // removed, C moves from row 1 to 0, A is then in place, and D is inserted at row 2.
        const OrderDetail& order = orders.at(i);
        if (i < count() && m_orders.at(i).id == order.id) {
            replace(i, order);
            continue;
        }
        const int from = indexOf(order.id);
        if (from > i) {
            // Rows only move up, so i means the same to beginMoveRows and to QList::move. For a
            // move down, beginMoveRows would need the row after the target.
            beginMoveRows({}, from, from, {}, i);
            m_orders.move(from, i);
            endMoveRows();
            // A kept order may have changed as well as moved; replace stays silent when it is
            // equal.
            replace(i, order);
        } else {
            // A run of new orders goes in as one insertion (the whole first page into an empty list).
            int end = i + 1;
            while (end < orders.size() && indexOf(orders.at(end).id) < 0)
                ++end;
            beginInsertRows({}, i, end - 1);
            for (int k = i; k < end; ++k)
                m_orders.insert(k, orders.at(k));
            endInsertRows();
            // The loop's own increment then goes on to the first order after the run.
            i = end - 1;
        }
    }
    // One signal for the whole merge, and none when as many rows came as went.
    if (count() != before)
        Q_EMIT countChanged();
}

void OrderListModel::append(const QList<OrderDetail>& orders)
{
    if (orders.isEmpty())
        return;
    // The last row is inclusive: 5 orders after 20 rows take rows 20 to 24. An empty list would
    // put the last row before the first, hence the early return.
    beginInsertRows({}, count(), count() + int(orders.size()) - 1);
    m_orders.append(orders);
    endInsertRows();
    Q_EMIT countChanged();
}

void OrderListModel::replace(int row, const OrderDetail& order)
{
    if (m_orders.at(row) == order)
        return;
    m_orders[row] = order;
    // No roles are named, so views treat every role of the row as changed.
    Q_EMIT dataChanged(index(row), index(row));
}

void OrderListModel::remove(int row)
{
    removeAt(row);
    Q_EMIT countChanged();
}

// Leaves countChanged to its callers, so that setOrders can remove many rows and signal once.
void OrderListModel::removeAt(int row)
{
    beginRemoveRows({}, row, row);
    m_orders.removeAt(row);
    endRemoveRows();
}

} // namespace marovelle
