// The payment QR form's screen side: the typed amount and content and the picks it makes by id, each going
// through the model's own operations.

#include "paymentqrviewmodel.h"

#include "formatting/format.h"
#include "formatting/graphemes.h"
#include "formatting/localnumber.h"

using namespace Qt::StringLiterals;

namespace marovelle {

QString PaymentQRViewModel::amountText() const
{
    return m_amount == 0 ? QString() : localnumber::text(m_amount);
}

void PaymentQRViewModel::setAmountText(const QString& text)
{
    if (text.trimmed().isEmpty()) {
        setAmount(0);
        return;
    }
    if (const auto value = localnumber::parse(text))
        setAmount(*value);
}

void PaymentQRViewModel::setContentText(const QString& text)
{
    setContent(graphemes::cut(text, contentLimit));
}

void PaymentQRViewModel::chooseAccount(const QString& accountId)
{
    setSelectedAccountId(accountId);
}

void PaymentQRViewModel::chooseNewAccount()
{
    setSelectedAccountId(std::nullopt);
}

QString PaymentQRViewModel::money(double amount)
{
    return Format::money(amount);
}

} // namespace marovelle
