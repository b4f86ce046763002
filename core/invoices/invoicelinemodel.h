#pragma once

#include "misarecords.h"

#include "foundation/recordlistmodel.h"

namespace marovelle {

// The invoice lines as the sheet lists them, changed row by row (a quantity edit changes one row).
class InvoiceLineModel : public RecordListModel<InvoiceLine> {
    Q_OBJECT

public:
    enum Role { IdRole = Qt::UserRole + 1, CodeRole, NameRole, UnitRole, QuantityRole, UnitPriceRole, VatRateRole, AmountRole };

    using RecordListModel::RecordListModel;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QString keyOf(const InvoiceLine& line) const override { return line.id; }
};

} // namespace marovelle
