#pragma once

#include "foundation/sheetmodel.h"
#include "invoiceviewmodel.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace marovelle {

struct Customer;
class WorkspaceContext;

// What the invoice sheet keeps for one presentation: the view model, made once over the session's API
// client from the chat's conversation, and the sheet's start work, the catalogue load alongside the
// customer record that fills the buyer. The sheet makes one host per presentation and drops it on closing,
// which ends that start work; a submit or a tax-code lookup still running then finishes on the view model,
// which the session keeps until it is done, and reaches no sheet.
class InvoiceSheetHost : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* session READ sessionObject WRITE setSessionObject NOTIFY contextChanged)
    Q_PROPERTY(QString conversationId MEMBER m_conversationId NOTIFY contextChanged)
    Q_PROPERTY(QString customerId MEMBER m_customerId NOTIFY contextChanged)
    Q_PROPERTY(QString contactName MEMBER m_contactName NOTIFY contextChanged)
    Q_PROPERTY(QString contactPhone MEMBER m_contactPhone NOTIFY contextChanged)
    Q_PROPERTY(marovelle::InvoiceViewModel* model READ model NOTIFY modelChanged)

public:
    explicit InvoiceSheetHost(QObject* parent = nullptr);
    ~InvoiceSheetHost() override;

    QObject* sessionObject() const;
    void setSessionObject(QObject* session);
    InvoiceViewModel* model() const { return m_sheet.get(); }

    // The buyer once the customer record has arrived. The record's name replaces the buyer's only while the
    // buyer still holds `filledName`, the name the sheet filled in: a name the member typed meanwhile stays.
    // The record's e-mail and phone fill only empty fields.
    static InvoiceBuyer withCustomer(InvoiceBuyer buyer, const QString& filledName, const Customer& customer);

    // The sheet's start-up: makes the view model once (a second call does nothing), then loads the channels
    // and the catalogue while it asks for the conversation's customer. Needs the session.
    Q_INVOKABLE void start();

Q_SIGNALS:
    void contextChanged();
    void modelChanged();

private:
    QPointer<WorkspaceContext> m_session;
    QString m_conversationId;
    QString m_customerId;
    QString m_contactName;
    QString m_contactPhone;
    std::shared_ptr<MisaService> m_service;
    // The sheet's own work: the load and the customer request. A submit or a lookup outlives the sheet.
    SheetModel<InvoiceViewModel> m_sheet{
        [](const InvoiceViewModel& model) { return model.isSubmitting() || model.isLookingUp(); },
        &InvoiceViewModel::isSubmittingChanged, &InvoiceViewModel::isLookingUpChanged};
};

} // namespace marovelle
