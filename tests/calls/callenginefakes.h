#pragma once

#include "calls/callengine.h"
#include "calls/microphoneaccess.h"

#include <QPointer>

namespace marovelle::testing {

// A call page that loads nothing: it keeps the document, its address and every command it ran, and the
// test says when it finished loading and which events its scripts send.
class RecordingCallPage : public CallPage {
public:
    QString html;
    QUrl base;
    QStringList commands;

    void load(const QString& document, const QUrl& baseUrl) override
    {
        html = document;
        base = baseUrl;
    }
    void run(const QString& command) override { commands.append(command); }
    QUrl currentUrl() const override { return base; }

    void finishLoading() { Q_EMIT loaded(); }
    void send(const QString& topic, const QString& state, QVariantMap more = {})
    {
        more.insert(QStringLiteral("t"), topic);
        more.insert(QStringLiteral("s"), state);
        Q_EMIT pageEvent(more);
    }
    void breakDown() { Q_EMIT broken(); }
};

// The platform's microphone permission as the test sets it; a request answers with `grantOnRequest`, and
// one that does not grant leaves `refusal`.
class FakeMicrophone : public MicrophoneAccess {
public:
    Permission state = Permission::Granted;
    bool grantOnRequest = true;
    Permission refusal = Permission::Denied;
    int requests = 0;

    Permission permission() override { return state; }
    QCoro::Task<bool> request() override
    {
        ++requests;
        state = grantOnRequest ? Permission::Granted : refusal;
        co_return grantOnRequest;
    }
};

} // namespace marovelle::testing
