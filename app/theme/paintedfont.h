#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>

// The app's font at a pixel size and weight, as a Label set to them draws it: for the items that paint their
// texts themselves (the list lines drawn by one item).
inline QFont paintedFont(qreal pixelSize, QFont::Weight weight = QFont::Normal)
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(qRound(pixelSize));
    font.setWeight(weight);
    return font;
}

// A painted text's font and its metrics, made together once. Fonts need the application object, so each stands
// as the static of a function.
struct PaintedFont {
    QFont font;
    QFontMetricsF metrics;

    explicit PaintedFont(qreal pixelSize, QFont::Weight weight = QFont::Normal)
        : font(paintedFont(pixelSize, weight)), metrics(font)
    {
    }
};
