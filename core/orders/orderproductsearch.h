#pragma once

#include <QObject>
#include <QVariantList>

namespace marovelle {

class OrderViewModel;
struct Product;

// One row of the product picker: what the picker shows of a product the search found.
struct OrderProductRow {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(double price MEMBER price)
    // Code, unit and the number of toppings, those present joined by " · ".
    Q_PROPERTY(QString detail MEMBER detail)
    Q_PROPERTY(bool hasToppings MEMBER hasToppings)

public:
    QString id;
    QString name;
    double price = 0;
    QString detail;
    bool hasToppings = false;

    static OrderProductRow of(const Product& product);
};

// The order form's product search as the product picker binds to it: the typed query, whether a search
// runs, and the rows found. A face of the form, which runs the search (startSearch) and keeps the state.
class OrderProductSearch : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY isSearchingChanged)
    // OrderProductRow values, in the search's order.
    Q_PROPERTY(QVariantList results READ results NOTIFY resultsChanged)

public:
    explicit OrderProductSearch(OrderViewModel& form);

    QString query() const;
    void setQuery(const QString& query);
    bool isSearching() const;
    QVariantList results() const;

Q_SIGNALS:
    void queryChanged();
    void isSearchingChanged();
    void resultsChanged();

private:
    OrderViewModel& m_form;
};

} // namespace marovelle
