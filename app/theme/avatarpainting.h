#pragma once

#include <QRectF>
#include <QString>

class QPainter;

// The parts of a person's or a chat's avatar as AvatarView and ChannelBadge draw them, for the list lines and
// message rows that paint themselves.

// The disc in the name's colour with its white initial, filling `rect`.
void paintAvatarDisc(QPainter& painter, const QRectF& rect, const QString& name);

// A channel's badge: the channel's disc with its white symbol or letter, ringed in the bar's colour so that it
// reads as cut out of what it lies on (the ring is stroked on the disc's edge: half of it lies outside `rect`).
// An unknown channel shows the gray fallback.
void paintChannelBadge(QPainter& painter, const QRectF& rect, const QString& channel);
