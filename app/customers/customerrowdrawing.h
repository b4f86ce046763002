#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QStringList>
#include <QVariantList>

// One line of the customer list drawn by one item: the avatar's disc and initial, the name, the contact line,
// the label chips ("+N" past three) with the tag button's look, and up to three overlapping channel badges.
// A list scrolls thousands of these; drawn as one picture a line costs one copy per frame, where a line made of
// two dozen items cost their walk and their drawing in every frame. Everything is drawn as plain text. The
// photo, when the customer has one, and the tag button's tap target are items of the row over the drawing,
// where `avatarRect` and `tagButtonRect` say.
class CustomerRowDrawing : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString displayName READ displayName WRITE setDisplayName NOTIFY contentChanged)
    Q_PROPERTY(QString contactLine READ contactLine WRITE setContactLine NOTIFY contentChanged)
    // The service's channel keys, in the order the badges stand.
    Q_PROPERTY(QStringList channels READ channels WRITE setChannels NOTIFY contentChanged)
    // The customer's labels as the label chooser resolves them: objects with a name and a colour text.
    Q_PROPERTY(QVariantList labels READ labels WRITE setLabels NOTIFY contentChanged)
    Q_PROPERTY(bool taggable READ isTaggable WRITE setTaggable NOTIFY contentChanged)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY contentChanged)
    // What the drawing shows, for the row's items over it and for screen readers' and tests' eyes.
    Q_PROPERTY(int shownChips READ shownChips NOTIFY contentChanged)
    Q_PROPERTY(QString overflowText READ overflowText NOTIFY contentChanged)
    Q_PROPERTY(bool showsChipsLine READ showsChipsLine NOTIFY contentChanged)
    Q_PROPERTY(QString tagSymbol READ tagSymbol NOTIFY contentChanged)
    Q_PROPERTY(QRectF avatarRect READ avatarRect NOTIFY geometryLaidOut)
    Q_PROPERTY(QRectF tagButtonRect READ tagButtonRect NOTIFY geometryLaidOut)
    // Every text the drawing shows, as it shows it (plain).
    Q_PROPERTY(QStringList drawnTexts READ drawnTexts NOTIFY contentChanged)

public:
    static constexpr qreal avatarSize = 50;

    explicit CustomerRowDrawing(QQuickItem* parent = nullptr);

    QString displayName() const { return m_displayName; }
    void setDisplayName(const QString& name);
    QString contactLine() const { return m_contactLine; }
    void setContactLine(const QString& line);
    QStringList channels() const { return m_channels; }
    void setChannels(const QStringList& channels);
    QVariantList labels() const { return m_labels; }
    void setLabels(const QVariantList& labels);
    bool isTaggable() const { return m_taggable; }
    void setTaggable(bool taggable);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color);

    int shownChips() const;
    QString overflowText() const;
    bool showsChipsLine() const { return !m_labels.isEmpty() || m_taggable; }
    QString tagSymbol() const { return m_labels.isEmpty() ? QStringLiteral("tag") : QStringLiteral("tag.fill"); }
    QRectF avatarRect() const { return m_avatarRect; }
    QRectF tagButtonRect() const { return m_tagButtonRect; }
    QStringList drawnTexts() const;

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void contentChanged();
    void geometryLaidOut();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void updatePolish() override;

private:
    // Where everything stands at the item's current width: worked out once per change, read by paint().
    struct Chip {
        QRectF rect;
        QString name; // elided to the chip's width
        QColor tint;
    };
    void changed();
    void layOut();

    QString m_displayName;
    QString m_contactLine;
    QStringList m_channels;
    QVariantList m_labels;
    bool m_taggable = false;
    QColor m_textColor = Qt::black;

    QRectF m_avatarRect;
    QRectF m_tagButtonRect;
    QPointF m_titleAt;
    QPointF m_contactAt;
    QString m_shownTitle;
    QString m_shownContact;
    QList<Chip> m_chips;
    QRectF m_overflowRect;
    QList<QRectF> m_badges;
};
