#pragma once

#include <QRectF>
#include <QString>

class QPainter;

// A channel's badge as ChannelBadge draws it, for the list lines that paint themselves: the channel's disc with
// its white symbol or letter, ringed in the bar's colour so that it reads as cut out of what it lies on (the
// ring is stroked on the disc's edge: half of it lies outside `rect`). An unknown channel shows the gray
// fallback.
void paintChannelBadge(QPainter& painter, const QRectF& rect, const QString& channel);
