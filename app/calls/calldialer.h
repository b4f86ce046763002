#pragma once

#include "calls/callsviewmodel.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>

namespace marovelle {
class CallEngine;
class CallRequester;
} // namespace marovelle

// The call screens' way to the call engine, the QML singleton "CallDialer": the call buttons over the
// engine's installed requester (without one, no call engine in this build, no number can be dialled and no
// button shows), the number spacing, and the hotline claims, which outlive the screen that made them.
// Not default-constructible: Qt 6.4 would otherwise make it without create().
class CallDialer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool available READ available CONSTANT)
    // A call engine is installed (the "CallEngine" singleton may be read).
    Q_PROPERTY(bool hasEngine READ hasEngine CONSTANT)

public:
    CallDialer(marovelle::CallRequester* requester, QQmlEngine* engine, QObject* parent);
    static CallDialer* create(QQmlEngine* engine, QJSEngine*);

    bool available() const { return m_requester != nullptr; }
    bool hasEngine() const { return engine() != nullptr; }
    // A requester is installed and the phone has a dialable form.
    Q_INVOKABLE bool canDial(const QString& phone) const;
    // Hands the phone as given (not its dialable form) and the name to the engine.
    Q_INVOKABLE void requestCall(const QString& phone, const QString& name);
    // The number spaced for reading.
    Q_INVOKABLE static QString pretty(const QString& number);
    // Takes a waiting call of the hotline list for the member; when the service grants it, the engine
    // connects it under `name`, also when the screen that asked has closed meanwhile. A refusal shows as
    // the list's error text. Every call to this claims again (a second tap is a second claim).
    Q_INVOKABLE void claimAndAnswer(marovelle::CallsViewModel* model, const QString& callId, const QString& name);

private:
    // The engine the application or a test installed, looked up when needed: it may come after this object.
    marovelle::CallEngine* engine() const;

    marovelle::CallRequester* m_requester;
    QPointer<QQmlEngine> m_qmlEngine;
    // The name each claimed call of a list is to be shown under, by call id.
    QHash<const marovelle::CallsViewModel*, QHash<QString, QString>> m_claimNames;
};
