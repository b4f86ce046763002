#pragma once

#include "channelstyle.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QVariant>

namespace marovelle {

// The app's shared look: the accent colour, the title and body fonts and the role-named colours every screen
// draws with. Values are fixed light-appearance shades: Qt 6.4 has no system notion of light and dark
// appearance to follow. The getters are static so that C++ reads them without an instance; the QObject exists
// so that QML reads the same values as properties.
class Theme : public QObject {
    Q_OBJECT
    Q_PROPERTY(QColor blue READ blue CONSTANT)
    Q_PROPERTY(QColor chatMe READ chatMe CONSTANT)
    Q_PROPERTY(QColor chatOther READ chatOther CONSTANT)
    Q_PROPERTY(QColor barBackground READ barBackground CONSTANT)
    Q_PROPERTY(QColor secondaryLabel READ secondaryLabel CONSTANT)
    Q_PROPERTY(QFont titleFont READ titleFont CONSTANT)
    Q_PROPERTY(QFont bodyFont READ bodyFont CONSTANT)
    Q_PROPERTY(QString emojiFamily READ emojiFamily CONSTANT)

public:
    using QObject::QObject;

    static QColor blue();
    // The user's own message bubbles: the accent colour itself.
    static QColor chatMe();
    // The other side's bubbles, search bars, chips and composers.
    static QColor chatOther();
    // The window background; also the ring around a channel badge, so the badge reads as cut out.
    static QColor barBackground();
    // Placeholders and other secondary text.
    static QColor secondaryLabel();

    static QFont titleFont();
    // The composer's and the message text's font.
    static QFont bodyFont();
    // The colour emoji font for a text of emoji alone (a reaction), "" when none is installed. Qt 6.4 picks a
    // symbol from the text font whenever that font has one: the default face draws "❤️" as a black heart.
    static QString emojiFamily();

    // The platform's standard named colours, in the shades the rest of the theme uses.
    enum class Named { Gray, Teal, Orange, Indigo, Pink, Purple, Blue, Green, Brown };
    static QColor named(Named name);

    // The colour of a label or status whose colour the service sent as text (undefined: none), else blue.
    Q_INVOKABLE static QColor displayColor(const QVariant& hex);

    Q_INVOKABLE static marovelle::ChannelStyle channelStyle(const QString& type) { return ChannelStyle::of(type); }
};

} // namespace marovelle
