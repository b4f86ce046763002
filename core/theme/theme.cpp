/*
 * Holds the fixed colours and fonts. Most values are function-local statics, built at the first
 * call and then handed out as copies. The fonts and the emoji lookup need a running
 * QGuiApplication, so they must not be asked for before it exists.
 */
#include "theme.h"

#include "hexcolor.h"

#include <QFontDatabase>

namespace marovelle {

QColor Theme::blue()
{
    static const QColor colour = QColor::fromRgbF(0.0f, 0.518f, 1.0f, 1.0f);
    return colour;
}

QColor Theme::chatMe()
{
    // Goes through blue() so that a changed accent reaches the bubbles too.
    return blue();
}

QColor Theme::chatOther()
{
    static const QColor colour(0xf2, 0xf2, 0xf7);
    return colour;
}

QColor Theme::barBackground()
{
    static const QColor colour(0xff, 0xff, 0xff);
    return colour;
}

QColor Theme::secondaryLabel()
{
    // The last value is alpha: 0x99 is 153 of 255, or 60 percent opaque.
    static const QColor colour(0x3c, 0x3c, 0x43, 0x99);
    return colour;
}

QFont Theme::titleFont()
{
    // Heavy weight; no rounded face is installed, so the default family stands in for it.
    static const QFont font = [] {
        QFont f;
        f.setPixelSize(32);
        f.setWeight(QFont::ExtraBold);
        return f;
    }();
    return font;
}

QString Theme::emojiFamily()
{
    // Listing the families happens once, so a font installed later goes unnoticed until a restart.
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        // Order is preference: the first installed family wins.
        for (const char* candidate : {"Noto Color Emoji", "Twemoji", "JoyPixels", "EmojiOne Color", "Apple Color Emoji",
                                      "Segoe UI Emoji"}) {
            const QString name = QString::fromLatin1(candidate);
            if (installed.contains(name))
                return name;
        }
        return QString();
    }();
    return family;
}

QFont Theme::bodyFont()
{
    static const QFont font = [] {
        QFont f;
        f.setPixelSize(15);
        return f;
    }();
    return font;
}

QColor Theme::named(Named name)
{
    switch (name) {
    case Named::Gray:
        return QColor(0x8e, 0x8e, 0x93);
    case Named::Teal:
        return QColor(0x30, 0xb0, 0xc7);
    case Named::Orange:
        return QColor(0xff, 0x95, 0x00);
    case Named::Indigo:
        return QColor(0x58, 0x56, 0xd6);
    case Named::Pink:
        return QColor(0xff, 0x2d, 0x55);
    case Named::Purple:
        return QColor(0xaf, 0x52, 0xde);
    case Named::Blue:
        // Not the accent: green is 122 here, about 132 in blue().
        return QColor(0x00, 0x7a, 0xff);
    case Named::Green:
        return QColor(0x34, 0xc7, 0x59);
    case Named::Brown:
        return QColor(0xa2, 0x84, 0x5e);
    }
    // Reached only by a value cast from outside the enum.
    return QColor(0x8e, 0x8e, 0x93);
}

QColor Theme::displayColor(const QVariant& hex)
{
    // The qualifier is needed, as this member hides the free function. A variant holding anything
    // but a QString counts as no colour.
    return marovelle::displayColor(hex.typeId() == QMetaType::QString ? std::optional(hex.toString()) : std::nullopt);
}

} // namespace marovelle
