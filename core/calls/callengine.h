#pragma once

#include "callaccountinfo.h"
#include "callenginecontrol.h"
#include "calllogitem.h"
#include "callpage.h"
#include "callphase.h"
#include "callrequester.h"
#include "microphoneaccess.h"
#include "pbxcredentials.h"
#include "foundation/cancellation.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

namespace marovelle {

class APIClient;
class Clock;

// The one object behind every phone call of the app: the state the call screens draw (phase, number, name,
// the moment the call connected, mute and speaker, which call view shows), the member's PBX account of the
// current workspace, and the hidden call page that runs the SIP phone.
//
// The page is built on the first call start and kept for the process; it is replaced only when an account
// of another domain starts, or after it broke. Commands sent before it loaded wait in a queue; commands
// sent while there is no page are dropped. A call ends only when the page reports its end ("ended" closes
// the screen a second later; "failed" keeps it with the text).
class CallEngine : public QObject, public CallEngineControl, public CallRequester {
    Q_OBJECT
    // "failed", "connecting", "calling", "ringing", "connected" or "ended".
    Q_PROPERTY(QString phase READ phaseName NOTIFY phaseChanged)
    Q_PROPERTY(QString failureText READ failureText NOTIFY phaseChanged)
    Q_PROPERTY(bool isActive READ isActive NOTIFY phaseChanged)
    Q_PROPERTY(QString number READ number NOTIFY numberChanged)
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    // Invalid while not connected.
    Q_PROPERTY(QDateTime connectedAt READ connectedAtValue NOTIFY connectedAtChanged)
    Q_PROPERTY(bool isMuted READ isMuted NOTIFY isMutedChanged)
    Q_PROPERTY(bool isSpeaker READ isSpeaker NOTIFY isSpeakerChanged)
    Q_PROPERTY(bool showingCall READ showingCall WRITE setShowingCall NOTIFY showingCallChanged)
    Q_PROPERTY(bool isMinimized READ isMinimized WRITE setMinimized NOTIFY isMinimizedChanged)
    // The call-account sheet: whether it shows, the extension, the account's load.
    Q_PROPERTY(marovelle::CallAccountInfo* info READ infoObject CONSTANT)
    Q_PROPERTY(bool showMicPrimer READ showMicPrimer NOTIFY showMicPrimerChanged)

public:
    enum class MicResult { Granted, Denied, Missing, Declined };

    // The page document: one audio element for the far end's voice.
    static const QString pageDocument;

    CallEngine(CallPageFactory pages, MicrophoneAccess& microphone, Clock& clock, QObject* parent = nullptr);
    ~CallEngine() override;

    const CallPhase& callPhase() const { return m_phase; }
    QString phaseName() const { return m_phase.name(); }
    QString failureText() const { return m_phase.failureText(); }
    bool isActive() const { return m_phase.isActive(); }
    const QString& number() const { return m_number; }
    const QString& name() const { return m_name; }
    const std::optional<QDateTime>& connectedAt() const { return m_connectedAt; }
    QDateTime connectedAtValue() const { return m_connectedAt.value_or(QDateTime()); }
    bool isMuted() const { return m_isMuted; }
    bool isSpeaker() const { return m_isSpeaker; }
    bool showingCall() const { return m_showingCall; }
    void setShowingCall(bool value);
    bool isMinimized() const { return m_isMinimized; }
    void setMinimized(bool value);
    const CallAccountInfo& info() const { return m_info; }
    CallAccountInfo* infoObject() { return &m_info; }
    bool showMicPrimer() const { return m_showMicPrimer; }
    // The page in use, or null before the first call start (and after it broke).
    CallPage* page() const { return m_page; }

    // The session's binding. A change of workspace or of having a client hangs up, stops the page and forgets
    // the account; the same binding only takes the new client.
    void configure(APIClient* api, std::optional<QString> workspaceId) override;
    // Sign-out and resynchronisation: hangs up, stops the page (which is kept for the next call) and forgets
    // client, workspace and account. A primer still open counts as declined.
    void reset() override;

    // The account sheet: shows the account (false) or has its password issued anew (true); info() shows
    // the load.
    QCoro::Task<> refreshInfoNow(bool rotate);
    Q_INVOKABLE void refreshInfo(bool rotate);

    // An outgoing call to a number as stored; one that has no dialable form does nothing. During a call it
    // only shows that call again.
    void requestCall(const std::optional<QString>& phone, const QString& name);
    Q_INVOKABLE void requestCall(const QString& phone, const QString& name) override
    {
        requestCall(std::optional<QString>(phone), name);
    }
    // Connects a claimed hotline call: shows the caller, dials the claim's target.
    Q_INVOKABLE void answer(const marovelle::ClaimedCall& claim, const QString& name);
    Q_INVOKABLE void hangUp();
    Q_INVOKABLE void dismiss();
    Q_INVOKABLE void minimize();
    Q_INVOKABLE void toggleMute();
    Q_INVOKABLE void toggleSpeaker();
    // The primer's answer; without a primer waiting only the flag clears. The overlay answers false when the
    // primer goes away unanswered.
    Q_INVOKABLE void answerMicPrimer(bool allow);

    // A command as a JSON text to embed: an object or list as compact JSON, a string as a quoted literal,
    // anything else "null".
    static QString jsonString(const QVariant& value);

Q_SIGNALS:
    void phaseChanged();
    void numberChanged();
    void nameChanged();
    void connectedAtChanged();
    void isMutedChanged();
    void isSpeakerChanged();
    void showingCallChanged();
    void isMinimizedChanged();
    void showMicPrimerChanged();

private:
    // Account (callengine.cpp).
    QCoro::Task<PbxCredentials> loadCredentials(bool rotate);
    void stopEngine();
    void forgetAccount();
    void declinePendingPrimer();

    // Page (callenginepage.cpp).
    void makePage();
    void dropPage();
    void run(const QString& command);
    void ensureStarted(const PbxCredentials& credentials);
    void pageLoaded(CallPage* page);
    void pageBroke(CallPage* page);
    void handle(const QVariantMap& event);

    // Calls (callenginecalls.cpp).
    void startCall(QString number, QString name, std::optional<QString> target);
    QCoro::Task<> setUp(std::optional<QString> target, quint64 call);
    QCoro::Task<MicResult> ensureMicrophone();
    void finish(const CallPhase& final);

    void setPhase(const CallPhase& phase);
    void setNumber(const QString& value);
    void setName(const QString& value);
    void setConnectedAt(std::optional<QDateTime> value);
    void setMuted(bool value);
    void setSpeaker(bool value);
    void setShowMicPrimer(bool value);

    CallPageFactory m_pages;
    MicrophoneAccess& m_microphone;
    Clock& m_clock;

    CallPhase m_phase;
    QString m_number;
    QString m_name;
    std::optional<QDateTime> m_connectedAt;
    bool m_isMuted = false;
    bool m_isSpeaker = false;
    bool m_showingCall = false;
    bool m_isMinimized = false;
    bool m_showMicPrimer = false;
    std::function<void(bool)> m_micPrimerContinuation;
    // Counts calls started; the one being set up (microphone, account) until the page is asked to dial it.
    // A hang-up before then ends it here: the page has no call to end yet.
    quint64 m_calls = 0;
    std::optional<quint64> m_settingUp;

    APIClient* m_api = nullptr;
    std::optional<QString> m_workspaceId;
    quint64 m_binding = 0; // counts binding changes, so a late account reply is never kept for another one
    std::optional<PbxCredentials> m_creds;
    std::optional<QString> m_credsWorkspace;

    QPointer<CallPage> m_page;
    bool m_pageLoaded = false;
    QStringList m_queued;
    bool m_registered = false;
    bool m_started = false;
    std::optional<PbxCredentials> m_startedAccount; // the account the page runs while started
    QString m_sipDomain;
    CallAccountInfo m_info;

    CancelScope m_scope; // last: cancelled first, while the members its work touches still exist
};

} // namespace marovelle
