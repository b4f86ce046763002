/*
 * Presents the stored quotes to a view as flat rows, which setQuotes replaces as a whole inside a
 * model reset.
 */
#include "shippingquotelistmodel.h"

#include "formatting/format.h"

namespace marovelle {

int ShippingQuoteListModel::rowCount(const QModelIndex& parent) const
{
    // A row has no children, so a valid parent gives 0.
    return parent.isValid() ? 0 : int(m_quotes.size());
}

QVariant ShippingQuoteListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ShippingQuote& quote = m_quotes.at(index.row());
    switch (role) {
    case IdRole: return quote.id;
    case CarrierRole: return quote.carrier;
    case ServiceRole: return quote.service;
    case FeeRole: return quote.fee;
    case EtaRole: return quote.eta;
    case FeeTextRole: return Format::money(quote.fee);
    default: return {};
    }
}

QHash<int, QByteArray> ShippingQuoteListModel::roleNames() const
{
    return {{IdRole, "quoteId"}, {CarrierRole, "carrier"}, {ServiceRole, "service"}, {FeeRole, "fee"}, {EtaRole, "eta"}, {FeeTextRole, "feeText"}};
}

void ShippingQuoteListModel::setQuotes(const QList<ShippingQuote>& quotes)
{
    // An equal list causes no reset, so a view keeps its selection and scroll position.
    if (m_quotes == quotes)
        return;
    // Taken before the assignment, after which both sizes would be equal.
    const bool countChanges = quotes.size() != m_quotes.size();
    beginResetModel();
    m_quotes = quotes;
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
}

} // namespace marovelle
