#pragma once

#include <QPointer>
#include <QQuickItem>

class QQuickWindow;

// The mouse wheel over an area, read from the window itself. Qt 6.4's popup overlay eats every wheel event
// over a popup that lies above another modal popup (a date picker opened from a sheet), before any item
// sees it; this area reads the wheel first, while it is shown and nothing lies over it at the pointer, and
// takes what it reads. A mouse's notches come one by one, a touchpad's small turns are added up to notches.
// It draws nothing and leaves clicks and drags to what lies below it. GUI thread only.
class WheelArea : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit WheelArea(QQuickItem* parent = nullptr);
    ~WheelArea() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    // Notches turned away from the user (up) are positive.
    void turned(int notches);

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    // Listens to the window it is shown in, ahead of what listens there already.
    void listen();
    bool underPointer(QPointF scenePosition) const;

    QPointer<QQuickWindow> m_window;
    int m_rest = 0; // eighths of a degree not yet a whole notch
};
