#include "wheelarea.h"

#include <QQuickWindow>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr int notch = 120; // eighths of a degree

// The child drawn on top at the point, if any.
QQuickItem* topChildAt(QQuickItem* item, QPointF scenePosition)
{
    QList<QQuickItem*> children = item->childItems();
    std::stable_sort(children.begin(), children.end(), [](QQuickItem* a, QQuickItem* b) { return a->z() < b->z(); });
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        if ((*it)->isVisible() && (*it)->contains((*it)->mapFromScene(scenePosition)))
            return *it;
    }
    return nullptr;
}

} // namespace

WheelArea::WheelArea(QQuickItem* parent) : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptTouchEvents(false);
}

WheelArea::~WheelArea()
{
    if (m_window)
        m_window->removeEventFilter(this);
}

void WheelArea::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange || change == ItemVisibleHasChanged)
        listen();
}

void WheelArea::listen()
{
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window();
    m_rest = 0;
    // The filter installed last runs first: installed anew each time the area is shown, so after the
    // overlay's, which is there as soon as the window has had a popup.
    if (m_window && isVisible())
        m_window->installEventFilter(this);
}

bool WheelArea::underPointer(QPointF scenePosition) const
{
    if (!isVisible() || !isEnabled() || !contains(mapFromScene(scenePosition)))
        return false;
    // The item on top at the pointer, found as drawn (by z, then by order): the area itself or something
    // inside its parent, not a popup over it.
    QQuickItem* top = m_window->contentItem();
    while (QQuickItem* child = topChildAt(top, scenePosition))
        top = child;
    return top == this || (parentItem() && (top == parentItem() || parentItem()->isAncestorOf(top)));
}

bool WheelArea::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window || event->type() != QEvent::Wheel)
        return false;
    auto* wheel = static_cast<QWheelEvent*>(event);
    if (!underPointer(wheel->position()))
        return false;
    m_rest += wheel->angleDelta().y();
    const int notches = m_rest / notch; // towards zero: what is left stays for the next turn
    m_rest -= notches * notch;
    if (notches != 0)
        Q_EMIT turned(notches);
    event->accept();
    return true;
}
