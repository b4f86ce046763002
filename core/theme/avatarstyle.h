#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QUrl>

namespace marovelle {

// The rules of the circular picture that stands for a person: the initial, a colour derived from the name
// alone (so one name looks the same on every screen and after every restart) and the sizes of its parts.
// Stateless; the functions are static so that C++ calls them directly and QML through the registered instance.
class AvatarStyle : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // One user-perceived character of the name, blanks (not line breaks) trimmed, upper-cased; "?" for a
    // blank name.
    Q_INVOKABLE static QString initial(const QString& name);
    // Index into the eight-colour palette, from a 31-bit hash of the name's code points as stored.
    Q_INVOKABLE static int colorIndex(const QString& name);
    Q_INVOKABLE static QColor color(const QString& name);
    Q_INVOKABLE static qreal initialPixelSize(qreal avatarSize);
    Q_INVOKABLE static qreal badgeSize(qreal avatarSize);
    // The photo to load, or an empty URL when the text is absent or does not parse (no image layer then).
    Q_INVOKABLE static QUrl photoUrl(const QString& text);

    static constexpr int paletteSize = 8;
};

} // namespace marovelle
