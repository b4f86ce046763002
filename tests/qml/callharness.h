#pragma once

#include "calls/callrequester.h"

#include <QObject>
#include <QQmlEngine>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

// A call engine for a QML test: it becomes the engine's call requester when first touched (so before any
// call button reads the "CallDialer" singleton) and records each request as "phone|name".
class CallHarness : public QObject, public marovelle::CallRequester {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList requests READ requests NOTIFY requestsChanged)

public:
    // (Not default-constructible, so that QML makes the singleton through create().)
    explicit CallHarness(QQmlEngine* engine);
    static CallHarness* create(QQmlEngine* engine, QJSEngine*) { return new CallHarness(engine); }

    QStringList requests() const { return m_requests; }
    // The address of a WAV file of a tone of that many seconds, written for this run.
    Q_INVOKABLE QUrl recordingFile(double seconds);
    void requestCall(const QString& phone, const QString& name) override;

Q_SIGNALS:
    void requestsChanged();

private:
    QStringList m_requests;
    QTemporaryDir m_folder;
};
