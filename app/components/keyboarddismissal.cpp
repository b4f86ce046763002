#include "keyboarddismissal.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStyleHints>
#include <QTouchEvent>

#include <algorithm>

namespace {

bool isTextInput(const QQuickItem* item)
{
    // TextField and TextArea derive from these; a search field is a TextField.
    return item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
}

// The deepest visible item under a window position, in painting order: what the user sees under the pointer.
// Children may lie outside an unclipped parent, so the walk goes into them either way.
QQuickItem* itemAt(QQuickItem* item, QPointF scenePosition)
{
    if (!item->isVisible())
        return nullptr;
    const bool inside = item->contains(item->mapFromScene(scenePosition));
    if (item->clip() && !inside)
        return nullptr;
    QList<QQuickItem*> children = item->childItems();
    std::stable_sort(children.begin(), children.end(),
                     [](const QQuickItem* a, const QQuickItem* b) { return a->z() < b->z(); });
    for (auto child = children.crbegin(); child != children.crend(); ++child) {
        if (QQuickItem* hit = itemAt(*child, scenePosition))
            return hit;
    }
    return inside ? item : nullptr;
}

} // namespace

KeyboardDismissal::KeyboardDismissal(QObject* parent)
    : QObject(parent)
{
}

KeyboardDismissal& KeyboardDismissal::instance()
{
    static auto* dismissal = new KeyboardDismissal(qApp);
    return *dismissal;
}

void KeyboardDismissal::install()
{
    KeyboardDismissal& dismissal = instance();
    if (dismissal.m_installed)
        return;
    dismissal.m_installed = true;
    qApp->installEventFilter(&dismissal);
}

void KeyboardDismissal::registerZone(QQuickItem* zone)
{
    m_rules.registerZone(zone);
}

bool KeyboardDismissal::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchEnd:
        break;
    default:
        return false;
    }
    auto* window = qobject_cast<QQuickWindow*>(watched);
    if (!window)
        return false;
    auto* pointerEvent = static_cast<QPointerEvent*>(event);
    if (pointerEvent->pointCount() != 1)
        return false;
    const QPointF position = pointerEvent->point(0).scenePosition();
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::TouchBegin)
        pressed(window, position);
    else
        released(window, position);
    return false;
}

void KeyboardDismissal::pressed(QQuickWindow* window, QPointF position)
{
    // Decided at the press, before it is delivered, against the window as the user saw it.
    m_pressWindow = window;
    m_pressPosition = position;
    m_pressEnds = marovelle::KeyboardDismissalRules::endsEditing(position, zoneRects(window),
                                                                  insideTextInput(window, position));
}

void KeyboardDismissal::released(QQuickWindow* window, QPointF position)
{
    const bool ends = m_pressEnds && m_pressWindow == window
        && marovelle::KeyboardDismissalRules::isClick(m_pressPosition, position,
                                                      QGuiApplication::styleHints()->startDragDistance());
    m_pressWindow = nullptr;
    m_pressEnds = false;
    if (ends)
        endEditing(window);
}

bool KeyboardDismissal::insideTextInput(QQuickWindow* window, QPointF position) const
{
    for (QQuickItem* item = itemAt(window->contentItem(), position); item; item = item->parentItem()) {
        if (isTextInput(item))
            return true;
    }
    return false;
}

QList<QRectF> KeyboardDismissal::zoneRects(QQuickWindow* window) const
{
    QList<QRectF> rects;
    for (QObject* object : m_rules.zones()) {
        auto* zone = qobject_cast<QQuickItem*>(object);
        // Qt Quick hides a screen that is not shown rather than taking it out of the window: a hidden zone
        // has left its window.
        if (zone && zone->window() == window && zone->isVisible())
            rects.append(zone->mapRectToScene(zone->boundingRect()));
    }
    return rects;
}

void KeyboardDismissal::endEditing(QQuickWindow* window)
{
    QQuickItem* focused = window->activeFocusItem();
    if (focused && isTextInput(focused))
        focused->setFocus(false);
}
