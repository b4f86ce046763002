// The payment QR form's screen side: the records it lists as plain maps, the typed amount and content, and
// the picks it makes by id, each going through the model's own operations.

#include "paymentqrviewmodel.h"

#include "formatting/format.h"
#include "formatting/graphemes.h"
#include "formatting/localnumber.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace marovelle {

QVariantList PaymentQRViewModel::orderEntries() const
{
    QVariantList entries;
    for (const OrderDetail& order : m_orders) {
        entries.append(QVariantMap{{u"id"_s, order.id},
                                   {u"orderNumber"_s, order.orderNumber},
                                   {u"customer"_s, order.customerDisplay()},
                                   {u"status"_s, order.status},
                                   {u"total"_s, Format::money(order.total)}});
    }
    return entries;
}

QStringList PaymentQRViewModel::pickedIdList() const
{
    QStringList ids;
    for (const OrderDetail& order : m_orders) {
        if (m_pickedIDs.contains(order.id))
            ids.append(order.id);
    }
    return ids;
}

QVariantList PaymentQRViewModel::accountEntries() const
{
    QVariantList entries;
    for (const BankAccountInfo& account : m_accounts) {
        entries.append(QVariantMap{{u"id"_s, account.id},
                                   {u"title"_s, account.title()},
                                   {u"subtitle"_s, account.subtitle()},
                                   {u"isDefault"_s, account.isDefault}});
    }
    return entries;
}

QVariantList PaymentQRViewModel::bankEntries() const
{
    QVariantList entries;
    for (const Bank& bank : m_banks)
        entries.append(QVariantMap{{u"bin"_s, bank.bin}, {u"title"_s, bank.title()}});
    return entries;
}

QVariantMap PaymentQRViewModel::resultEntry() const
{
    if (!m_result)
        return {};
    const PaymentQR& qr = *m_result;
    // An address that does not form one (no host) is not fetched: the screen says the picture failed.
    const QUrl url(qr.url, QUrl::StrictMode);
    return {{u"url"_s, qr.url},
            {u"urlValid"_s, url.isValid() && !url.host().isEmpty()},
            {u"bankName"_s, qr.bankName},
            {u"accountNo"_s, qr.accountNo},
            {u"accountName"_s, qr.accountName.value_or(QString())},
            {u"hasAmount"_s, qr.amount > 0},
            {u"amount"_s, Format::money(qr.amount)},
            {u"content"_s, qr.content}};
}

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
    setSelectedAccountID(accountId);
}

void PaymentQRViewModel::chooseNewAccount()
{
    setSelectedAccountID(std::nullopt);
}

QString PaymentQRViewModel::money(double amount)
{
    return Format::money(amount);
}

} // namespace marovelle
