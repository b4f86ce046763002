#pragma once

#include "printerconfig.h"

#include "foundation/recordlistmodel.h"

namespace marovelle {

// One row of the printer settings screen: a printer and whether it is the one that prints by default.
struct PrinterRow {
    PrinterConfig printer;
    bool isDefault = false;

    bool operator==(const PrinterRow&) const = default;
};

// The workspace's printers in the user's order, each with its second line and the default mark.
class PrinterListModel : public RecordListModel<PrinterRow> {
    Q_OBJECT

public:
    enum Role { PrinterIdRole = Qt::UserRole + 1, NameRole, LineRole, IsDefaultRole };

    using RecordListModel::RecordListModel;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QString keyOf(const PrinterRow& row) const override { return row.printer.id; }
};

} // namespace marovelle
