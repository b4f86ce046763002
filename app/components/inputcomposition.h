#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QQuickItem>

// Commits an input method's unfinished composition (the underlined text of a Vietnamese or CJK input method)
// into a text editor unchanged, so that it is never sent half-typed and never lost.
class InputComposition : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static void commit(QQuickItem* editor);
};
