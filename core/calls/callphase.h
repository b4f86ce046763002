#pragma once

#include <QString>

namespace marovelle {

// Where the one current call stands, with the sentence the member reads when it failed. Never on the wire.
class CallPhase {
public:
    enum class Kind { Failed, Connecting, Calling, Ringing, Connected, Ended };

    constexpr CallPhase() = default;
    static CallPhase failed(QString text) { return CallPhase(Kind::Failed, std::move(text)); }
    static CallPhase connecting() { return CallPhase(Kind::Connecting); }
    static CallPhase calling() { return CallPhase(Kind::Calling); }
    static CallPhase ringing() { return CallPhase(Kind::Ringing); }
    static CallPhase connected() { return CallPhase(Kind::Connected); }
    static CallPhase ended() { return CallPhase(Kind::Ended); }

    Kind kind() const { return m_kind; }
    // The failure's text; empty for every other phase.
    const QString& failureText() const { return m_text; }
    // Connecting, calling, ringing or connected.
    bool isActive() const
    {
        return m_kind == Kind::Connecting || m_kind == Kind::Calling || m_kind == Kind::Ringing
               || m_kind == Kind::Connected;
    }
    // "failed", "connecting", "calling", "ringing", "connected" or "ended": what the screens switch on.
    QString name() const;

    bool operator==(const CallPhase&) const = default;

    // The failure text for a cause as the call page names it ("" for none) and a SIP status code (0 for
    // none). The order of the rules matters: a registration cause decides alone, 401/403 beat every other
    // cause, the microphone ("nomicrophone": the machine has none; "getusermediafailed": the system's sound
    // server would not hand it over) beats the status codes, and those beat "Rejected"/"Busy"/"Connection
    // Error". The microphone texts name what this desktop lacks and what to do, since it has no per-app
    // microphone setting to send the member to.
    static QString message(const QString& cause, int code);

private:
    explicit CallPhase(Kind kind, QString text = {}) : m_kind(kind), m_text(std::move(text)) {}

    Kind m_kind = Kind::Ended;
    QString m_text;
};

} // namespace marovelle
