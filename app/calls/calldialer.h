#pragma once

#include <QObject>
#include <QQmlEngine>

namespace marovelle {
class CallRequester;
}

// The call buttons' way to the call engine, the QML singleton "CallDialer" over the engine's installed
// requester. Without one (no call engine in this build) no number can be dialled, so no button shows.
// Not default-constructible: Qt 6.4 would otherwise make it without create().
class CallDialer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool available READ available CONSTANT)

public:
    CallDialer(marovelle::CallRequester* requester, QObject* parent);
    static CallDialer* create(QQmlEngine* engine, QJSEngine*);

    bool available() const { return m_requester != nullptr; }
    // A requester is installed and the phone has a dialable form.
    Q_INVOKABLE bool canDial(const QString& phone) const;
    // Hands the phone as given (not its dialable form) and the name to the engine.
    Q_INVOKABLE void requestCall(const QString& phone, const QString& name);

private:
    marovelle::CallRequester* m_requester;
};
