#pragma once

#include "foundation/sheetmodel.h"
#include "orderviewmodel.h"
#include "searchasyoutype.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace marovelle {

class OrderService;
class OrderStatusCatalog;
class WorkspaceContext;

// What an order sheet keeps for one presentation: the order form's view model, made once over the session's
// API client from the sheet's context (a chat's conversation, its linked customer and contact, perhaps an
// order to edit; nothing for an order from the orders screen), the load of the order to edit, and the two
// pickers' searches on the session's clock. The sheet makes one host per presentation and drops it on
// closing, which ends the load and the searches; a save or an AI draft still running then finishes on the
// view model, which the session keeps until it is done, and reaches no sheet.
class OrderSheetHost : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* session READ sessionObject WRITE setSessionObject NOTIFY contextChanged)
    Q_PROPERTY(QObject* catalog READ catalogObject WRITE setCatalogObject NOTIFY contextChanged)
    Q_PROPERTY(QString conversationId MEMBER m_conversationId NOTIFY contextChanged)
    Q_PROPERTY(QString customerId MEMBER m_customerId NOTIFY contextChanged)
    Q_PROPERTY(QString contactName MEMBER m_contactName NOTIFY contextChanged)
    Q_PROPERTY(QString contactPhone MEMBER m_contactPhone NOTIFY contextChanged)
    Q_PROPERTY(QString editingOrderId MEMBER m_editingOrderId NOTIFY contextChanged)
    Q_PROPERTY(marovelle::OrderViewModel* model READ model NOTIFY modelChanged)
    Q_PROPERTY(marovelle::SearchAsYouType* productSearch READ productSearch NOTIFY modelChanged)
    Q_PROPERTY(marovelle::SearchAsYouType* customerSearch READ customerSearch NOTIFY modelChanged)

public:
    explicit OrderSheetHost(QObject* parent = nullptr);
    ~OrderSheetHost() override;

    QObject* sessionObject() const;
    void setSessionObject(QObject* session);
    QObject* catalogObject() const;
    void setCatalogObject(QObject* catalog);

    OrderViewModel* model() const { return m_sheet.get(); }
    SearchAsYouType* productSearch() const { return m_productSearch; }
    SearchAsYouType* customerSearch() const { return m_customerSearch; }
    // The context as the view model gets it: empty texts are absent, and the customer's name is the
    // conversation's display name (contact name, else phone, else "Khách hàng") when there is a conversation.
    OrderViewModel::Origin origin() const;

    // The sheet's start-up: makes the view model once (a second call does nothing) and loads the order to
    // edit. Needs the session and the catalog.
    Q_INVOKABLE void start();

Q_SIGNALS:
    void contextChanged();
    void modelChanged();
    // The view model saved a new order (a new id), once per order.
    void orderCreated();

private:
    void watchCreated();

    QPointer<WorkspaceContext> m_session;
    QPointer<OrderStatusCatalog> m_catalog;
    QString m_conversationId;
    QString m_customerId;
    QString m_contactName;
    QString m_contactPhone;
    QString m_editingOrderId;
    std::shared_ptr<OrderService> m_service;
    SearchAsYouType* m_productSearch = nullptr;
    SearchAsYouType* m_customerSearch = nullptr;
    QString m_lastCreatedId;
    // The sheet's own work: the load of the order to edit. A save or an AI draft outlives the sheet.
    SheetModel<OrderViewModel> m_sheet{
        [](const OrderViewModel& model) { return model.isSubmitting() || model.isDrafting(); },
        &OrderViewModel::isSubmittingChanged, &OrderViewModel::isDraftingChanged};
};

} // namespace marovelle
