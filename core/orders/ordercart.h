#pragma once

#include <QObject>

namespace marovelle {

class CartListModel;
class OrderViewModel;

// The order form's cart as the form binds to it: the lines, the discount (as a number and as typed), the
// note and the two sums. A face of the form, which edits the lines (addProduct, setQuantityOf, removeLine)
// and keeps the state.
class OrderCart : public QObject {
    Q_OBJECT
    Q_PROPERTY(marovelle::CartListModel* lines READ lines CONSTANT)
    Q_PROPERTY(double discount READ discount WRITE setDiscount NOTIFY discountChanged)
    // The discount in the user's locale, "" for none.
    Q_PROPERTY(QString discountText READ discountText NOTIFY discountChanged)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY noteChanged)
    Q_PROPERTY(double subtotal READ subtotal NOTIFY totalsChanged)
    Q_PROPERTY(double total READ total NOTIFY totalsChanged)
    // What is wrong with the discount ("" when nothing is); the order cannot be sent meanwhile.
    Q_PROPERTY(QString discountProblem READ discountProblem NOTIFY totalsChanged)
    // False while the field's text reads as no number: the field then keeps what was typed.
    Q_PROPERTY(bool discountReadable READ discountReadable NOTIFY totalsChanged)

public:
    explicit OrderCart(OrderViewModel& form);

    CartListModel* lines() const;
    double discount() const;
    void setDiscount(double discount);
    QString discountText() const;
    QString note() const;
    void setNote(const QString& note);
    double subtotal() const;
    double total() const;
    QString discountProblem() const;
    bool discountReadable() const;

Q_SIGNALS:
    void discountChanged();
    void noteChanged();
    void totalsChanged();

private:
    OrderViewModel& m_form;
};

} // namespace marovelle
