#pragma once

#include <QObject>

namespace marovelle {

class OrdersScreenController;

// The filters and the sort in force on the orders screen's list, as its chips, menus and empty view bind to
// them. A face of the screen's controller, which changes them (setStatusFilter, chooseSortField,
// setSortAscending, resetSort) and keeps them in the list's view model.
class OrderListFilters : public QObject {
    Q_OBJECT
    // The key of the status filter, "" for none.
    Q_PROPERTY(QString status READ status NOTIFY changed)
    // The index of the range in its menu.
    Q_PROPERTY(int range READ range WRITE setRange NOTIFY changed)
    Q_PROPERTY(QString sortField READ sortField NOTIFY changed)
    Q_PROPERTY(bool sortAscending READ sortAscending NOTIFY changed)
    Q_PROPERTY(QString sortLabel READ sortLabel NOTIFY changed)
    // A search (spaces count), a status or a range is in force.
    Q_PROPERTY(bool filtered READ filtered NOTIFY changed)

public:
    explicit OrderListFilters(OrdersScreenController& screen);

    QString status() const;
    int range() const;
    void setRange(int index);
    QString sortField() const;
    bool sortAscending() const;
    QString sortLabel() const;
    bool filtered() const;

Q_SIGNALS:
    void changed();

private:
    OrdersScreenController& m_screen;
};

} // namespace marovelle
