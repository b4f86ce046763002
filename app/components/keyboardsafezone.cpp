/*
 * Registers the zone once QML has completed it, and again when it later enters a window.
 */
#include "keyboardsafezone.h"

#include "keyboarddismissal.h"

KeyboardSafeZone::KeyboardSafeZone(QQuickItem* parent)
    : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptTouchEvents(false);
}

void KeyboardSafeZone::componentComplete()
{
    QQuickItem::componentComplete();
    KeyboardDismissal::instance().registerZone(this);
}

void KeyboardSafeZone::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    // Entering a window before completion is skipped, as componentComplete() registers the zone
    // then.
    if (change == ItemSceneChange && value.window && isComponentComplete())
        KeyboardDismissal::instance().registerZone(this);
}
