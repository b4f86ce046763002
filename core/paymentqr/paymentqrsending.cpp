/*
 * Flattens the made QR into a card of plain values for the view and relays the form's result and
 * sending signals. The card is computed on each read, so it follows the form's current result.
 */
#include "paymentqrsending.h"

#include "formatting/format.h"

#include <QUrl>

namespace marovelle {

PaymentQRResultCard PaymentQRResultCard::of(const PaymentQR& qr)
{
    // An address that does not form one (no host) is not fetched: the screen says the picture failed.
    const QUrl url(qr.url, QUrl::StrictMode);
    // The values fill the card in its members' declaration order, so moving a member there would
    // silently shift the texts. An amount of 0 gives hasAmount false, yet the money text is still
    // filled.
    return {qr.url,
            url.isValid() && !url.host().isEmpty(),
            qr.bankName,
            qr.accountNo,
            qr.accountName.value_or(QString()),
            qr.amount > 0,
            Format::money(qr.amount),
            qr.content};
}

PaymentQRSending::PaymentQRSending(PaymentQRViewModel& form) : m_form(form)
{
    connect(&form, &PaymentQRViewModel::resultChanged, this, &PaymentQRSending::resultChanged);
    connect(&form, &PaymentQRViewModel::sendTextChanged, this, &PaymentQRSending::sendTextChanged);
    connect(&form, &PaymentQRViewModel::isSendingChanged, this, &PaymentQRSending::isSendingChanged);
    connect(&form, &PaymentQRViewModel::didSendChanged, this, &PaymentQRSending::didSendChanged);
    connect(&form, &PaymentQRViewModel::canSendChanged, this, &PaymentQRSending::canSendChanged);
}

PaymentQRResultCard PaymentQRSending::result() const
{
    return m_form.result() ? PaymentQRResultCard::of(*m_form.result()) : PaymentQRResultCard();
}

} // namespace marovelle
