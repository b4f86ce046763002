#pragma once

#include <QObject>

namespace marovelle {

class OrderViewModel;

// The order form's submit as its footer and result view bind to it: whether the order may be sent, the
// send under way, the failure of any of the form's operations, and what came of it (the saved order's
// number, the result line, a message to the customer that did not go out). A face of the form, which sends
// (startSubmit) and keeps the state.
class OrderSubmitState : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY canSubmitChanged)
    Q_PROPERTY(bool isSubmitting READ isSubmitting NOTIFY isSubmittingChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(bool hasCreated READ hasCreated NOTIFY createdChanged)
    Q_PROPERTY(QString createdOrderNumber READ createdOrderNumber NOTIFY createdChanged)
    Q_PROPERTY(QString messageWarning READ messageWarning NOTIFY messageWarningChanged)
    Q_PROPERTY(bool messagesCustomer READ messagesCustomer NOTIFY messagesCustomerChanged)
    // "Tổng tiền " and the saved total, then the sent note once the customer's message went out.
    Q_PROPERTY(QString resultText READ resultText NOTIFY resultTextChanged)

public:
    explicit OrderSubmitState(OrderViewModel& form);

    bool canSubmit() const;
    bool isSubmitting() const;
    QString errorMessage() const;
    bool hasCreated() const;
    QString createdOrderNumber() const;
    QString messageWarning() const;
    bool messagesCustomer() const;
    QString resultText() const;

Q_SIGNALS:
    void canSubmitChanged();
    void isSubmittingChanged();
    void errorMessageChanged();
    void createdChanged();
    void messageWarningChanged();
    void messagesCustomerChanged();
    void resultTextChanged();

private:
    OrderViewModel& m_form;
};

} // namespace marovelle
