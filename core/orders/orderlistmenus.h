#pragma once

#include <QColor>
#include <QObject>
#include <QStringList>
#include <QVariantList>

namespace marovelle {

class OrdersScreenController;

// One status as the orders screen's chips, badges and menus draw it.
struct OrderStatusChip {
    Q_GADGET
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString name MEMBER name)
    // The catalog's colour; a colour that does not read is gray.
    Q_PROPERTY(QColor color MEMBER color)

public:
    QString key;
    QString name;
    QColor color;
};

// What the orders screen's menus and the fields sheet offer: the sort fields, the two sections of the extra
// lines under each row, the statuses of the catalog in its order, and the ranges. Changes with the
// workspace's option definitions and the catalog. A face of the screen's controller, which keeps the state.
class OrderListMenus : public QObject {
    Q_OBJECT
    // OrderSortField values.
    Q_PROPERTY(QVariantList sortFields READ sortFields NOTIFY fieldsChanged)
    // OrderListField values: the built-in ones, then those of the workspace's options.
    Q_PROPERTY(QVariantList builtinFields READ builtinFields CONSTANT)
    Q_PROPERTY(QVariantList customFields READ customFields NOTIFY fieldsChanged)
    // OrderStatusChip values.
    Q_PROPERTY(QVariantList statuses READ statuses NOTIFY statusesChanged)
    Q_PROPERTY(QStringList rangeTitles READ rangeTitles CONSTANT)

public:
    explicit OrderListMenus(OrdersScreenController& screen);

    QVariantList sortFields() const;
    static QVariantList builtinFields();
    QVariantList customFields() const;
    QVariantList statuses() const;
    static QStringList rangeTitles();

Q_SIGNALS:
    void fieldsChanged();
    void statusesChanged();

private:
    OrdersScreenController& m_screen;
};

} // namespace marovelle
