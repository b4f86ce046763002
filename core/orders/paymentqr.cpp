/*
 * Builds the transfer details as text, one line per part; a missing account holder, an amount of 0
 * or less and empty content are skipped, while the other lines stay.
 */
#include "paymentqr.h"

#include "formatting/format.h"

using namespace Qt::StringLiterals;

namespace marovelle {

QString PaymentQR::transferText() const
{
    QStringList lines{u"Thông tin chuyển khoản:"_s, u"Ngân hàng: "_s + bankName, u"Số tài khoản: "_s + accountNo};
    if (accountName && !accountName->isEmpty())
        lines.append(u"Chủ tài khoản: "_s + *accountName);
    if (amount > 0)
        lines.append(u"Số tiền: "_s + Format::money(amount));
    if (!content.isEmpty())
        lines.append(u"Nội dung: "_s + content);
    return lines.join(u'\n');
}

} // namespace marovelle
