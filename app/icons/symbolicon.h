#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QSvgRenderer>

// Draws one of the design's system symbols ("phone.fill") from the bundled icon set, in one colour, fitted
// into the item with its aspect ratio kept. A name the symbol table does not hold draws nothing (and is
// logged once per item), so a missing icon never breaks a screen. Every icon of one symbol and colour draws
// from the one renderer `shared` keeps, picked once the item's first values are all set: a screen of icons
// reads each symbol once, not once per item and property.
class SymbolIcon : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    // False while the name is empty or unknown.
    Q_PROPERTY(bool valid READ isValid NOTIFY validChanged)

public:
    explicit SymbolIcon(QQuickItem* parent = nullptr);
    ~SymbolIcon() override;

    QString name() const { return m_name; }
    void setName(const QString& name);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    bool isValid() const { return m_renderer != nullptr; }

    // The resource path of a symbol's SVG file, or an empty string for a name the table does not hold.
    static QString resourcePath(const QString& name);
    // A symbol's SVG painted in `color` (the icon set paints in "currentColor"), or nothing for a name the table
    // does not hold or a file that cannot be read. Items that paint symbols themselves draw them from this too.
    static QByteArray coloredSvg(const QString& name, const QColor& color);
    // A symbol in one colour, read once per process, for items that paint symbols themselves; null for a name
    // the table does not hold.
    static QSvgRenderer* shared(const QString& name, const QColor& color);

    void paint(QPainter* painter) override;

protected:
    void componentComplete() override;

Q_SIGNALS:
    void nameChanged();
    void colorChanged();
    void validChanged();

private:
    void reload();

    QString m_name;
    QColor m_color = Qt::black;
    QSvgRenderer* m_renderer = nullptr; // one of `shared`'s, which keeps it for the process
};
