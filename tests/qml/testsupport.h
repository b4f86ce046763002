#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QStringList>


// What the QML tests need that QML itself cannot do: input method events, the symbol table and a place for
// screenshots.
class TestSupport : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Shows text as an input method's unfinished composition in the item, as an input method would.
    Q_INVOKABLE static void sendPreedit(QQuickItem* item, const QString& text);
    // Every symbol name of the symbol table.
    Q_INVOKABLE static QStringList symbolNames();
    // A PNG path under the build folder's screenshots folder (created on demand); never in the sources.
    Q_INVOKABLE static QString screenshotPath(const QString& name);
};
