#pragma once

#include "paymentqrviewmodel.h"

#include <QObject>

namespace marovelle {

// The made QR as the result section shows it: the picture's address (and whether it forms one that may be
// fetched), the receiving account, the amount as money when there is one, and the transfer content.
struct PaymentQRResultCard {
    Q_GADGET
    Q_PROPERTY(QString url MEMBER url)
    Q_PROPERTY(bool urlValid MEMBER urlValid)
    Q_PROPERTY(QString bankName MEMBER bankName)
    Q_PROPERTY(QString accountNo MEMBER accountNo)
    Q_PROPERTY(QString accountName MEMBER accountName)
    Q_PROPERTY(bool hasAmount MEMBER hasAmount)
    Q_PROPERTY(QString amount MEMBER amount)
    Q_PROPERTY(QString content MEMBER content)

public:
    QString url;
    bool urlValid = false;
    QString bankName;
    QString accountNo;
    QString accountName;
    bool hasAmount = false;
    QString amount;
    QString content;

    bool operator==(const PaymentQRResultCard&) const = default;

    static PaymentQRResultCard of(const PaymentQR& qr);
};

// The payment QR form's made QR and its sending into the chat, as the result section binds to them: the QR,
// whether the transfer text follows the picture, and the send's progress. A face of the form, which sends
// (startSend) and reports a failed send as the sheet's one error.
class PaymentQRSending : public QObject {
    Q_OBJECT
    // Empty while no QR is made (the form's hasResult).
    Q_PROPERTY(marovelle::PaymentQRResultCard result READ result NOTIFY resultChanged)
    Q_PROPERTY(bool sendText READ sendText WRITE setSendText NOTIFY sendTextChanged)
    Q_PROPERTY(bool isSending READ isSending NOTIFY isSendingChanged)
    Q_PROPERTY(bool didSend READ didSend NOTIFY didSendChanged)
    Q_PROPERTY(bool canSend READ canSend NOTIFY canSendChanged)

public:
    explicit PaymentQRSending(PaymentQRViewModel& form);

    PaymentQRResultCard result() const;
    bool sendText() const { return m_form.sendText(); }
    void setSendText(bool send) { m_form.setSendText(send); }
    bool isSending() const { return m_form.isSending(); }
    bool didSend() const { return m_form.didSend(); }
    bool canSend() const { return m_form.canSend(); }

Q_SIGNALS:
    void resultChanged();
    void sendTextChanged();
    void isSendingChanged();
    void didSendChanged();
    void canSendChanged();

private:
    PaymentQRViewModel& m_form;
};

} // namespace marovelle
