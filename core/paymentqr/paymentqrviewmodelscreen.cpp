// The payment QR form's screen side: the typed amount and content and the picks it makes by id, each going
// through the model's own operations.

#include "paymentqrviewmodel.h"

#include "formatting/format.h"
#include "formatting/graphemes.h"
#include "formatting/localnumber.h"

#include <algorithm>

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

QString PaymentQRViewModel::contentProblem() const
{
    // A letter with a tone or other mark, in either composition, or "đ".
    const QString decomposed = m_content.normalized(QString::NormalizationForm_D);
    const bool accented = std::any_of(decomposed.begin(), decomposed.end(), [](QChar c) {
        return c.category() == QChar::Mark_NonSpacing || c == QChar(0x0111) || c == QChar(0x0110);
    });
    return accented ? u"Nội dung còn chữ có dấu: nhiều ngân hàng không nhận, hãy gõ không dấu."_s : QString();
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
