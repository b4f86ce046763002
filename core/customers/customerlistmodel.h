#pragma once

#include "customer.h"

#include <QAbstractListModel>

namespace marovelle {

// The listed customers as a list view shows them. Every change is row by row: a fresh first page is applied
// over the shown rows by id (rows that stay are updated or moved, the others removed or inserted), so the
// view never resets and keeps its scroll position.
class CustomerListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { IdRole = Qt::UserRole + 1, NameRole, DisplayNameRole, PhoneRole, EmailRole, AvatarRole,
                AddressRole, LabelIdsRole, ConversationCountRole, ContactLineRole, ChannelsRole,
                AvatarAddressRole };

    explicit CustomerListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    const QList<Customer>& customers() const { return m_rows; }
    // The first row with that id, or -1.
    int indexOf(const QString& id) const;

    // Makes the list equal to `rows` with the fewest row signals, matching rows by id.
    void apply(const QList<Customer>& rows);
    void append(const QList<Customer>& rows);
    void prepend(const Customer& customer);
    // Replaces one row's record, announcing the roles of the fields that changed.
    void update(int row, const Customer& customer);

Q_SIGNALS:
    void countChanged();

private:
    QList<int> changedRoles(const Customer& before, const Customer& after) const;

    QList<Customer> m_rows;
};

} // namespace marovelle
