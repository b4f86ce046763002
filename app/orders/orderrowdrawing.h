#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QStringList>
#include <QTextLayout>
#include <QVariantList>

// One order of the list drawn by one item: the number with the status capsule, the customer with the total,
// the date line (wrapped, only when there is one) and a line per chosen extra field. A list scrolls a
// thousand of these; drawn as one picture an order costs one copy per frame, where an order made of a dozen
// items cost their walk and their drawing in every frame. Everything is drawn as plain text.
class OrderRowDrawing : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString orderNumber READ orderNumber WRITE setOrderNumber NOTIFY contentChanged)
    // The status key; the capsule shows the catalog's name and colour for it, else the key itself in gray.
    Q_PROPERTY(QString status READ status WRITE setStatus NOTIFY contentChanged)
    Q_PROPERTY(QString customer READ customer WRITE setCustomer NOTIFY contentChanged)
    Q_PROPERTY(QString totalText READ totalText WRITE setTotalText NOTIFY contentChanged)
    // "" when the order has no creation time.
    Q_PROPERTY(QString dateLine READ dateLine WRITE setDateLine NOTIFY contentChanged)
    // The chosen extra fields with a value, as the screen's controller hands them over: [{title, value}].
    Q_PROPERTY(QVariantList extras READ extras WRITE setExtras NOTIFY contentChanged)
    // The catalog's statuses (OrderStatusChip values).
    Q_PROPERTY(QVariantList statuses READ statuses WRITE setStatuses NOTIFY contentChanged)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY contentChanged)
    // What the drawing shows, for screen readers' and tests' eyes: the status as the capsule names it, and
    // every text drawn, whole (the drawing may cut it short to its width), all plain.
    Q_PROPERTY(QString statusName READ statusName NOTIFY contentChanged)
    Q_PROPERTY(QStringList drawnTexts READ drawnTexts NOTIFY contentChanged)

public:
    explicit OrderRowDrawing(QQuickItem* parent = nullptr);

    QString orderNumber() const { return m_orderNumber; }
    void setOrderNumber(const QString& number);
    QString status() const { return m_status; }
    void setStatus(const QString& status);
    QString customer() const { return m_customer; }
    void setCustomer(const QString& customer);
    QString totalText() const { return m_totalText; }
    void setTotalText(const QString& text);
    QString dateLine() const { return m_dateLine; }
    void setDateLine(const QString& line);
    QVariantList extras() const { return m_extras; }
    void setExtras(const QVariantList& extras);
    QVariantList statuses() const { return m_statuses; }
    void setStatuses(const QVariantList& statuses);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color);

    QString statusName() const { return m_statusName; }
    QStringList drawnTexts() const;

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void contentChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void updatePolish() override;

private:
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
