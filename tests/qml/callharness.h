#pragma once

#include "calls/callrequester.h"
#include "fakes/fakeservice.h"
#include "foundation/clock.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

namespace marovelle {
class APIClient;
class CallEngine;
class CallsViewModel;
namespace testing {
class FakeMicrophone;
class RecordingCallPage;
} // namespace testing
} // namespace marovelle

class HarnessTokens;

// The call screens' world for a QML test: a real call engine (the "CallEngine" singleton) on a recording
// fake call page that loads at once, a fake microphone, a manual clock (also the talk timer's) and an API
// client on a fake service that hands out a usable PBX account of workspace "ws-own"; and a hotline call
// list on the same service. It installs itself when first touched, so before any screen reads the engine:
// as the engine's call requester it records each call button's request as "phone|name" (and hands it on to
// the engine when `forwardRequests` is set).
class CallHarness : public QObject, public marovelle::CallRequester {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList requests READ requests NOTIFY requestsChanged)
    Q_PROPERTY(bool forwardRequests MEMBER m_forward)
    Q_PROPERTY(QObject* engine READ engineObject CONSTANT)

public:
    // (Not default-constructible, so that QML makes the singleton through create().)
    explicit CallHarness(QQmlEngine* engine);
    ~CallHarness() override;
    static CallHarness* create(QQmlEngine* engine, QJSEngine*) { return new CallHarness(engine); }

    QStringList requests() const { return m_requests; }
    QObject* engineObject() const;
    // The address of a WAV file of a tone of that many seconds, written for this run.
    Q_INVOKABLE QUrl recordingFile(double seconds);
    void requestCall(const QString& phone, const QString& name) override;

    // The engine back at rest: a running call ended by its page, its screens closed, the primer answered,
    // the microphone granted, the account of "ws-own" served again, no extension known, the requests and
    // page commands forgotten.
    Q_INVOKABLE void reset();
    // "granted", "denied" or "undetermined"; a request (after the primer) grants unless `grantOnRequest`.
    Q_INVOKABLE void setMicrophone(const QString& state, bool grantOnRequest = true);
    Q_INVOKABLE int microphoneRequests() const;
    // Calls through the engine and returns once the page has the call command (or the call failed).
    Q_INVOKABLE bool call(const QString& phone, const QString& name);
    // Connects a claimed hotline call (the claim's target and the caller's phone as the service holds it)
    // and returns once the page has the call command.
    Q_INVOKABLE bool answer(const QString& dial, const QString& customerPhone, const QString& name);
    // One event of the page's scripts ("call"/"ringing", "call"/"failed" with cause and code, ...).
    Q_INVOKABLE void pageEvent(const QString& topic, const QString& state, const QString& cause = {}, int code = 0);
    // The commands the current page ran, in order.
    Q_INVOKABLE QStringList commands() const;
    // Moves the clock on (waking what sleeps on it), or sets it without waking anything.
    Q_INVOKABLE void advance(int ms);
    Q_INVOKABLE void shiftClock(int ms);

    // The PBX account replies: "ok" (the usable account), "off" (switched off), "fail" (500 with a message);
    // held rotations wait until released.
    Q_INVOKABLE void serveAccount(const QString& kind);
    Q_INVOKABLE void holdRotation();
    Q_INVOKABLE void releaseRotation();
    // The engine leaves its workspace binding (no client): an account load fails with "Chưa đăng nhập".
    Q_INVOKABLE void unbind();
    // How many requests a method and path pattern ("*" for a segment) received since reset().
    Q_INVOKABLE int requestCount(const QString& method, const QString& pathPattern) const;

    // The hotline call list over the service (made once, owned by the harness), the call log it serves (JSON
    // objects of the service's shape), a claim's answer ("" grants it with dial "sip:q-<id>"), and the
    // recordings: each call's recording address points at a WAV tone of `seconds` on the service.
    Q_INVOKABLE QObject* callsModel();
    Q_INVOKABLE void serveCalls(const QString& callsJson);
    Q_INVOKABLE void refuseClaims(int status, const QString& message);
    Q_INVOKABLE void holdClaims();
    Q_INVOKABLE void releaseClaims();
    Q_INVOKABLE void serveRecordings(double seconds);
    // The demo service's call log of "ws-own", with its playable recording.
    Q_INVOKABLE void serveDemoLog();

Q_SIGNALS:
    void requestsChanged();

private:
    QStringList m_requests;
    bool m_forward = false;
    QTemporaryDir m_folder;
    marovelle::fakes::FakeService m_service;
    QNetworkAccessManager m_network;
    std::shared_ptr<HarnessTokens> m_tokens;
    std::unique_ptr<marovelle::APIClient> m_client;
    marovelle::ManualClock m_clock;
    std::unique_ptr<marovelle::testing::FakeMicrophone> m_microphone;
    QList<QPointer<marovelle::testing::RecordingCallPage>> m_pages;
    std::unique_ptr<marovelle::CallEngine> m_engine;
    std::unique_ptr<marovelle::CallsViewModel> m_calls;
    std::unique_ptr<marovelle::fakes::ReplyGate> m_rotations;
    std::unique_ptr<marovelle::fakes::ReplyGate> m_claims;
    std::optional<std::pair<int, QString>> m_claimRefusal;
};
