#pragma once

#include "ui/keyboarddismissalrules.h"

#include <QObject>
#include <QPointF>
#include <QPointer>

class QQuickItem;
class QQuickWindow;

// Ends text editing when the user clicks anywhere in a window outside text inputs and outside the marked safe
// zones (KeyboardSafeZone). It watches presses at the application level, so every window, also one opened
// later, is covered, and it never consumes an event: the click still reaches whatever it was aimed at.
// GUI thread only.
class KeyboardDismissal : public QObject {
    Q_OBJECT

public:
    // Starts watching; later calls do nothing. The app calls it once at start-up.
    static void install();
    static KeyboardDismissal& instance();

    void registerZone(QQuickItem* zone);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit KeyboardDismissal(QObject* parent);

    void pressed(QQuickWindow* window, QPointF position);
    void released(QQuickWindow* window, QPointF position);
    bool insideTextInput(QQuickWindow* window, QPointF position) const;
    QList<QRectF> zoneRects(QQuickWindow* window) const;
    static void endEditing(QQuickWindow* window);

    marovelle::KeyboardDismissalRules m_rules;
    bool m_installed = false;
    // The press that may become a click which ends editing.
    QPointer<QQuickWindow> m_pressWindow;
    QPointF m_pressPosition;
    bool m_pressEnds = false;
};
