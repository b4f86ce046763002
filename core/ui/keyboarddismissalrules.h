#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>

namespace marovelle {

// The decisions behind "a click outside text inputs ends editing": which clicks count and which areas of a
// window (the safe zones, such as a chat's composer area) leave the focus where it is. The app feeds it window
// positions and the zones' current rectangles; it knows no windows or items itself.
class KeyboardDismissalRules {
public:
    // Remembers a zone once, without owning it; a zone that has been destroyed drops out by itself and its
    // entry is removed at the next registration.
    void registerZone(QObject* zone);
    // The registered zones still alive, in order of registration.
    QList<QObject*> zones() const;

    // A press and release that stay within the drag distance are a click; a drag or a scroll is not.
    static bool isClick(QPointF press, QPointF release, qreal dragDistance);
    // A click ends editing unless it lands in a text input or in one of the zones' rectangles (window
    // coordinates, only of zones shown in the clicked window).
    static bool endsEditing(QPointF position, const QList<QRectF>& safeZones, bool inTextInput);

private:
    QList<QPointer<QObject>> m_zones;
};

} // namespace marovelle
