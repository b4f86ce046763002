#pragma once

#include "foundation/sheetmodel.h"
#include "paymentqrviewmodel.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace marovelle {

class WorkspaceContext;

// What the payment QR sheet keeps for one presentation: the view model, made once over the session's API
// client for the chat's conversation and its customer, and its first load. The sheet makes one host per
// presentation and drops it on closing, which ends the load; a generation, a send, a make-default or a
// delete still running then finishes on the view model, which the session keeps until it is done, and
// reaches no sheet.
class PaymentQRSheetHost : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* session READ sessionObject WRITE setSessionObject NOTIFY contextChanged)
    Q_PROPERTY(QString conversationId MEMBER m_conversationId NOTIFY contextChanged)
    Q_PROPERTY(QString customerId MEMBER m_customerId NOTIFY contextChanged)
    Q_PROPERTY(marovelle::PaymentQRViewModel* model READ model NOTIFY modelChanged)

public:
    explicit PaymentQRSheetHost(QObject* parent = nullptr);
    ~PaymentQRSheetHost() override;

    QObject* sessionObject() const;
    void setSessionObject(QObject* session);
    PaymentQRViewModel* model() const { return m_sheet.get(); }

    // The sheet's start-up: makes the view model once (a second call does nothing) and loads the banks, the
    // saved accounts and the payable orders. Needs the session.
    Q_INVOKABLE void start();

Q_SIGNALS:
    void contextChanged();
    void modelChanged();

private:
    QPointer<WorkspaceContext> m_session;
    QString m_conversationId;
    QString m_customerId;
    std::shared_ptr<PaymentQRService> m_service;
    // The sheet's own work: the first load. A generation, a send and an account change outlive the sheet.
    SheetModel<PaymentQRViewModel> m_sheet{
        [](const PaymentQRViewModel& model) {
            return model.isGenerating() || model.isSending() || model.isChangingAccounts();
        },
        &PaymentQRViewModel::isGeneratingChanged, &PaymentQRViewModel::isSendingChanged,
        &PaymentQRViewModel::isChangingAccountsChanged};
};

} // namespace marovelle
