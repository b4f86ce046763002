#pragma once

#include "orders/ordersscreencontroller.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QStringList>
#include <QTextLayout>
#include <QVariantList>

class QAbstractItemModel;
class QModelIndex;

// One order of the list drawn by one item: the number with the status capsule, the customer with the total,
// the date line (wrapped, only when there is one) and a line per chosen extra field. A list scrolls a
// thousand of these; drawn as one picture an order costs one copy per frame, where an order made of a dozen
// items cost their walk and their drawing in every frame. Everything is drawn as plain text.
//
// In a list it reads its order from the list's model (`rows`, `row`) and the texts made of it (the total, the date
// line, the extra lines) from the screen's `controller`, in C++, once per order it is handed: an order's texts
// passing through QML on every row handed on made work for the QML collector, whose runs set the scroll's slowest
// frames.
class OrderRowDrawing : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* rows READ rows WRITE setRows NOTIFY rowsChanged)
    Q_PROPERTY(int row READ row WRITE setRow NOTIFY rowChanged)
    Q_PROPERTY(marovelle::OrdersScreenController* controller READ controller WRITE setController NOTIFY rowsChanged)
    // The order read from the rows; "" without them.
    Q_PROPERTY(QString orderId READ orderId NOTIFY contentChanged)
    // The list's picked order: `selected` says whether it is this row's.
    Q_PROPERTY(QString selectedId READ selectedId WRITE setSelectedId NOTIFY selectedChanged)
    Q_PROPERTY(bool selected READ isSelected NOTIFY selectedChanged)
    Q_PROPERTY(QString orderNumber READ orderNumber NOTIFY contentChanged)
    // The status key; the capsule shows the catalog's name and colour for it, else the key itself in gray.
    Q_PROPERTY(QString status READ status NOTIFY contentChanged)
    Q_PROPERTY(QString customer READ customer NOTIFY contentChanged)
    Q_PROPERTY(QString totalText READ totalText NOTIFY contentChanged)
    // "" when the order has no creation time.
    Q_PROPERTY(QString dateLine READ dateLine NOTIFY contentChanged)
    // The chosen extra fields with a value, as the screen's controller hands them over: [{title, value}].
    Q_PROPERTY(QVariantList extras READ extras NOTIFY contentChanged)
    // The catalog's statuses (OrderStatusChip values).
    Q_PROPERTY(QVariantList statuses READ statuses WRITE setStatuses NOTIFY contentChanged)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY contentChanged)
    // What the drawing shows, for screen readers' and tests' eyes: the status as the capsule names it, and
    // every text drawn, whole (the drawing may cut it short to its width), all plain.
    Q_PROPERTY(QString statusName READ statusName NOTIFY contentChanged)
    Q_PROPERTY(QStringList drawnTexts READ drawnTexts NOTIFY contentChanged)

public:
    explicit OrderRowDrawing(QQuickItem* parent = nullptr);

    QObject* rows() const { return m_rows; }
    void setRows(QObject* rows);
    int row() const { return m_row; }
    void setRow(int row);
    marovelle::OrdersScreenController* controller() const { return m_controller; }
    void setController(marovelle::OrdersScreenController* controller);
    QString orderId() const { return m_orderId; }
    QString selectedId() const { return m_selectedId; }
    void setSelectedId(const QString& id);
    bool isSelected() const { return !m_orderId.isEmpty() && m_orderId == m_selectedId; }

    QString orderNumber() const { return m_orderNumber; }
    QString status() const { return m_status; }
    QString customer() const { return m_customer; }
    QString totalText() const { return m_totalText; }
    QString dateLine() const { return m_dateLine; }
    QVariantList extras() const { return m_extras; }
    QVariantList statuses() const { return m_statuses; }
    void setStatuses(const QVariantList& statuses);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color);

    QString statusName() const { return m_statusName; }
    QStringList drawnTexts() const;

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void contentChanged();
    void rowsChanged();
    void rowChanged();
    void selectedChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void updatePolish() override;

private:
    // The order at `row` of the rows, and its texts from the controller.
    void read();
    void rowsDataChanged(const QModelIndex& first, const QModelIndex& last);

    struct Line {
        QPointF at; // the baseline's start
        QString text; // cut to its width
    };
    void changed();
    void findStatus();
    // The date line's wrapping and the height it all takes follow the width and the texts at once: a list
    // places its rows by their heights before it draws them.
    void wrapDateLine();
    void updateImplicitHeight();
    void layOut();

    QPointer<QAbstractItemModel> m_rows;
    int m_row = -1;
    QPointer<marovelle::OrdersScreenController> m_controller;
    QList<QMetaObject::Connection> m_watched;
    QHash<QByteArray, int> m_roleIds; // of the rows, by name
    QString m_orderId;
    QString m_selectedId;

    QString m_orderNumber;
    QString m_status;
    QString m_customer;
    QString m_totalText;
    QString m_dateLine;
    QVariantList m_extras;
    QStringList m_extraLines;
    QVariantList m_statuses;
    QColor m_textColor = Qt::black;
    QString m_statusName;
    QColor m_statusTint;

    // Where everything stands at the item's current width: worked out once per change, read by paint().
    QTextLayout m_dateLayout;
    qreal m_dateHeight = 0;
    Line m_number;
    QRectF m_badgeRect;
    Line m_statusLabel;
    Line m_customerLine;
    Line m_total;
    QPointF m_dateAt;
    QList<Line> m_extrasShown;
};
