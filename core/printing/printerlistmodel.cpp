/*
 * Serves the printer rows to a view by role, building the second line from the printer on each
 * read instead of storing it.
 */
#include "printerlistmodel.h"

#include "printersettingsrules.h"

namespace marovelle {

QVariant PrinterListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows().size())
        return {};
    const PrinterRow& row = rows().at(index.row());
    switch (role) {
    case PrinterIdRole:
        return row.printer.id;
    // Shares the name with Qt::DisplayRole, so a plain Qt view shows it without knowing the custom
    // roles.
    case NameRole:
    case Qt::DisplayRole:
        return row.printer.name;
    case LineRole:
        return printerSettings::printerLine(row.printer);
    case IsDefaultRole:
        return row.isDefault;
    default:
        return {};
    }
}

QHash<int, QByteArray> PrinterListModel::roleNames() const
{
    return {{PrinterIdRole, "printerId"}, {NameRole, "name"}, {LineRole, "line"}, {IsDefaultRole, "isDefault"}};
}

} // namespace marovelle
