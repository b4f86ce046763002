/*
 * Shows the cart's lines as a flat list, one row per line, and tells views about each edit. A
 * caller finds a row by its key with indexOf() and passes it to replace() or remove(), which need
 * a valid row, so a result of -1 has to be handled first. append() does not look for a line with
 * the same key.
 */
#include "cartlistmodel.h"

#include "formatting/format.h"

using namespace Qt::StringLiterals;

namespace marovelle {

int CartListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

QVariant CartListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const CartLine& line = m_lines.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case NameRole: return line.name;
    case KeyRole: return line.id();
    case ProductIdRole: return line.productId;
    case UnitPriceRole: return line.unitPrice;
    case UnitRole: return line.unit.value_or(QString());
    case QuantityRole: return line.quantity;
    case LineTotalRole: return line.lineTotal();
    case ToppingsRole: {
        QStringList names;
        for (const Topping& topping : line.toppings)
            names.append(topping.name);
        return names.join(u", "_s);
    }
    case ToppingLinesRole: {
        QStringList lines;
        for (const Topping& topping : line.toppings) {
            QString text = u"+ "_s + topping.name;
            // A topping priced at 0 shows as "+ name" alone, without brackets.
            if (topping.price > 0)
                text += u" ("_s + Format::money(topping.price) + u")"_s;
            lines.append(text);
        }
        return lines;
    }
    case ToppingIdsRole: {
        QStringList ids;
        for (const Topping& topping : line.toppings)
            ids.append(topping.id);
        return ids;
    }
    default: return {};
    }
}

QHash<int, QByteArray> CartListModel::roleNames() const
{
    return {{KeyRole, "key"},           {ProductIdRole, "productId"}, {NameRole, "name"},
            {UnitPriceRole, "unitPrice"}, {UnitRole, "unit"},           {QuantityRole, "quantity"},
            {LineTotalRole, "lineTotal"}, {ToppingsRole, "toppings"},   {ToppingLinesRole, "toppingLines"},
            {ToppingIdsRole, "toppingIds"}};
}

// Each line's key is built anew from its product and toppings, so the search always matches the
// current contents.
int CartListModel::indexOf(const QString& key) const
{
    for (int row = 0; row < m_lines.size(); ++row) {
        if (m_lines.at(row).id() == key)
            return row;
    }
    return -1;
}

void CartListModel::append(const CartLine& line)
{
    const int row = int(m_lines.size());
    // Qt needs the row range before the list changes; with 3 lines the new one is row 3.
    beginInsertRows({}, row, row);
    m_lines.append(line);
    endInsertRows();
    Q_EMIT countChanged();
}

void CartListModel::replace(int row, const CartLine& line)
{
    if (m_lines.at(row) == line)
        return;
    m_lines[row] = line;
    const QModelIndex changed = index(row);
    // No roles are named, so views reread all of them: a new quantity also changes lineTotal, and
    // new toppings change the key.
    Q_EMIT dataChanged(changed, changed);
}

void CartListModel::remove(int row)
{
    beginRemoveRows({}, row, row);
    m_lines.removeAt(row);
    endRemoveRows();
    Q_EMIT countChanged();
}

void CartListModel::reset(const QList<CartLine>& lines)
{
    // Compared before the assignment, after which the two sizes would be equal.
    const bool countChanges = lines.size() != m_lines.size();
    beginResetModel();
    m_lines = lines;
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
}

} // namespace marovelle
