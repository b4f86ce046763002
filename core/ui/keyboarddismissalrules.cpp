/*
 * Keeps weak references to the safe zones and decides, from plain geometry, whether a click ends
 * editing.
 */
#include "keyboarddismissalrules.h"

namespace marovelle {

void KeyboardDismissalRules::registerZone(QObject* zone)
{
    // Pruning comes first, so even a null zone clears dead entries.
    m_zones.removeIf([](const QPointer<QObject>& entry) { return entry.isNull(); });
    if (!zone)
        return;
    for (const QPointer<QObject>& entry : std::as_const(m_zones)) {
        if (entry == zone)
            return;
    }
    m_zones.append(zone);
}

QList<QObject*> KeyboardDismissalRules::zones() const
{
    QList<QObject*> live;
    for (const QPointer<QObject>& entry : m_zones) {
        // Destroyed zones may linger in the list until the next registration, so they are skipped
        // here.
        if (entry)
            live.append(entry.data());
    }
    return live;
}

bool KeyboardDismissalRules::isClick(QPointF press, QPointF release, qreal dragDistance)
{
    // Adds both axes: a move of 3 and 4 counts as 7, and reaching dragDistance exactly is already
    // a drag.
    return (release - press).manhattanLength() < dragDistance;
}

bool KeyboardDismissalRules::endsEditing(QPointF position, const QList<QRectF>& safeZones, bool inTextInput)
{
    if (inTextInput)
        return false;
    for (const QRectF& zone : safeZones) {
        if (zone.contains(position))
            return false;
    }
    return true;
}

} // namespace marovelle
