#pragma once

#include "shippingquote.h"

#include <QAbstractListModel>

namespace marovelle {

// The quotes of the ship sheet, in the service's order. A reply replaces the whole list.
class ShippingQuoteListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { IdRole = Qt::UserRole + 1, CarrierRole, ServiceRole, FeeRole, EtaRole, FeeTextRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_quotes.size()); }
    const QList<ShippingQuote>& quotes() const { return m_quotes; }
    void setQuotes(const QList<ShippingQuote>& quotes);

Q_SIGNALS:
    void countChanged();

private:
    QList<ShippingQuote> m_quotes;
};

} // namespace marovelle
