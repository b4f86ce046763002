#pragma once

#include "cartline.h"

#include <QAbstractListModel>
#include <QList>

namespace marovelle {

// The order editor's cart as rows. A row keeps its place and identity through quantity and topping edits
// (a change of one row), a merge removes only the merged row, and a new line is appended.
class CartListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        KeyRole = Qt::UserRole + 1,
        ProductIdRole,
        NameRole,
        UnitPriceRole,
        UnitRole,
        QuantityRole,
        LineTotalRole,
        ToppingsRole, // the topping names joined by ", "
        ToppingLinesRole, // one text per topping: "+ " and its name, then its price in brackets when above 0
        ToppingIdsRole,
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_lines.size()); }
    const QList<CartLine>& lines() const { return m_lines; }
    const CartLine& at(int row) const { return m_lines.at(row); }
    // The first row whose key is `key`, or -1.
    int indexOf(const QString& key) const;

    void append(const CartLine& line);
    void replace(int row, const CartLine& line);
    void remove(int row);
    // A whole new cart (an order loaded for editing).
    void reset(const QList<CartLine>& lines);

Q_SIGNALS:
    void countChanged();

private:
    QList<CartLine> m_lines;
};

} // namespace marovelle
