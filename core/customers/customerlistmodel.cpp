/*
 * Presents customers to a list view and changes them through row signals, never a model reset.
 * apply() works in passes: it removes rows whose id is gone, puts each wanted row in its position
 * and trims what is left over. Rows that stay go through update(), which announces just the roles
 * whose value differs. Each structural change to m_rows sits between its begin and end call,
 * because views rely on that pairing to keep their indexes right.
 */
#include "customerlistmodel.h"

#include "customerrow.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

QVariant optionalText(const std::optional<QString>& text)
{
    // An absent text becomes an invalid QVariant, so a view can tell it from an empty one.
    return text ? QVariant(*text) : QVariant();
}

} // namespace

CustomerListModel::CustomerListModel(QObject* parent) : QAbstractListModel(parent)
{
}

int CustomerListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : count();
}

QVariant CustomerListModel::data(const QModelIndex& index, int role) const
{
    // Turns away invalid, out-of-range, foreign and nested indexes, so at() below gets a valid
    // row.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Customer& customer = m_rows.at(index.row());
    switch (role) {
    case IdRole: return customer.id;
    case NameRole: return customer.name;
    case Qt::DisplayRole:
    case DisplayNameRole: return customer.displayName();
    case PhoneRole: return optionalText(customer.phone);
    case EmailRole: return optionalText(customer.email);
    case AvatarRole: return optionalText(customer.avatar);
    case AddressRole: return optionalText(customer.address);
    case LabelIdsRole: return customer.labelIds;
    case ConversationCountRole: return customer.conversationCount;
    case ContactLineRole: return customerrow::contactLine(customer);
    case ChannelsRole: return customerrow::channels(customer);
    case AvatarAddressRole: return optionalText(customerrow::avatarAddress(customer));
    default: return {};
    }
}

QHash<int, QByteArray> CustomerListModel::roleNames() const
{
    return {{IdRole, "customerId"}, {NameRole, "name"}, {DisplayNameRole, "displayName"}, {PhoneRole, "phone"},
            {EmailRole, "email"}, {AvatarRole, "avatar"}, {AddressRole, "address"}, {LabelIdsRole, "labelIds"},
            {ConversationCountRole, "conversationCount"}, {ContactLineRole, "contactLine"},
            {ChannelsRole, "channels"}, {AvatarAddressRole, "avatarAddress"}};
}

int CustomerListModel::indexOf(const QString& id) const
{
    for (int row = 0; row < count(); ++row) {
        if (m_rows.at(row).id == id)
            return row;
    }
    return -1;
}

void CustomerListModel::apply(const QList<Customer>& rows)
{
    if (m_rows.isEmpty()) {
        // append() emits countChanged() itself, and an empty list applied over an empty one stays
        // silent.
        append(rows);
        return;
    }
    const int before = count();
    // Rows whose id is gone leave first, a contiguous run at a time, from the bottom up.
    QSet<QString> kept;
    kept.reserve(rows.size());
    for (const Customer& customer : rows)
        kept.insert(customer.id);
    // Going upwards, a removal shifts only rows that were already examined. With A B C D shown and
    // A D wanted, D is kept, C and B are removed together as rows 1 to 2, and the walk goes on at
    // row 0.
    for (int row = count() - 1; row >= 0;) {
        if (kept.contains(m_rows.at(row).id)) {
            --row;
            continue;
        }
        int first = row;
        while (first > 0 && !kept.contains(m_rows.at(first - 1).id))
            --first;
        beginRemoveRows({}, first, row);
        m_rows.remove(first, row - first + 1);
        endRemoveRows();
        row = first - 1;
    }
    // Then each position takes its row: updated in place, moved up from further down, or inserted.
    for (int target = 0; target < rows.size(); ++target) {
        // Positions above target are already final, so the search starts below it. With A B C
        // shown and C A B wanted, C moves from 2 to 0, and A and B then match in place and are
        // only updated.
        const Customer& wanted = rows.at(target);
        if (target < count() && m_rows.at(target).id == wanted.id) {
            update(target, wanted);
            continue;
        }
        int found = -1;
        for (int row = target + 1; row < count(); ++row) {
            if (m_rows.at(row).id == wanted.id) {
                found = row;
                break;
            }
        }
        if (found >= 0) {
            // The row always moves up, so the destination Qt expects equals the final index. A
            // downward move would need one more, as Qt counts the destination before the row is
            // taken out.
            beginMoveRows({}, found, found, {}, target);
            m_rows.move(found, target);
            endMoveRows();
            // Updated only after the move, so dataChanged() names the row's new position.
            update(target, wanted);
        } else {
            beginInsertRows({}, target, target);
            m_rows.insert(target, wanted);
            endInsertRows();
        }
    }
    // Left-overs: repeated ids the new list holds fewer times.
    if (count() > rows.size()) {
        // With A A B shown and A B wanted, both A rows pass the first step, B moves up to row 1,
        // and the second A is left at row 2 to be removed here.
        beginRemoveRows({}, int(rows.size()), count() - 1);
        m_rows.resize(rows.size());
        endRemoveRows();
    }
    // Compared with the starting count, so several inserts and removals give at most one signal,
    // and none when they balance out.
    if (count() != before)
        Q_EMIT countChanged();
}

void CustomerListModel::append(const QList<Customer>& rows)
{
    if (rows.isEmpty())
        return;
    // The last row is inclusive: 10 rows added to 20 are announced as 20 to 29. An empty list
    // would put the last before the first, hence the return above.
    beginInsertRows({}, count(), count() + int(rows.size()) - 1);
    m_rows.append(rows);
    endInsertRows();
    Q_EMIT countChanged();
}

void CustomerListModel::prepend(const Customer& customer)
{
    beginInsertRows({}, 0, 0);
    m_rows.prepend(customer);
    endInsertRows();
    Q_EMIT countChanged();
}

void CustomerListModel::update(int row, const Customer& customer)
{
    // Worked out before the old record is overwritten. A record can differ without touching a
    // role; it is then stored without a signal.
    const QList<int> roles = changedRoles(m_rows.at(row), customer);
    if (m_rows.at(row) == customer)
        return;
    m_rows[row] = customer;
    if (!roles.isEmpty())
        Q_EMIT dataChanged(index(row), index(row), roles);
}

// Compares what data() would return, so derived roles are judged by their result and not by the
// fields behind them. A role added to data() needs a comparison here too, or views keep showing
// its old value. The id is left out because apply() pairs only records with equal ids.
QList<int> CustomerListModel::changedRoles(const Customer& before, const Customer& after) const
{
    QList<int> roles;
    if (before.name != after.name)
        roles << NameRole;
    if (before.displayName() != after.displayName())
        roles << DisplayNameRole << Qt::DisplayRole;
    if (before.phone != after.phone)
        roles << PhoneRole;
    if (before.email != after.email)
        roles << EmailRole;
    if (before.avatar != after.avatar)
        roles << AvatarRole;
    if (before.address != after.address)
        roles << AddressRole;
    if (before.labelIds != after.labelIds)
        roles << LabelIdsRole;
    if (before.conversationCount != after.conversationCount)
        roles << ConversationCountRole;
    if (customerrow::contactLine(before) != customerrow::contactLine(after))
        roles << ContactLineRole;
    if (customerrow::channels(before) != customerrow::channels(after))
        roles << ChannelsRole;
    if (customerrow::avatarAddress(before) != customerrow::avatarAddress(after))
        roles << AvatarAddressRole;
    return roles;
}

} // namespace marovelle
