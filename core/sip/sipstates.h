#pragma once

#include <QString>

namespace marovelle {

// Where the account's registration stands. Equal when the kind and, for a failure, code and reason are equal.
struct SipRegistrationState {
    enum class Kind { Failed, Idle, Connecting, Registered, Disconnected };
    Kind kind = Kind::Idle;
    qint64 code = 0;
    QString reason;

    static SipRegistrationState failed(qint64 code, const QString& reason) { return {Kind::Failed, code, reason}; }
    static SipRegistrationState idle() { return {Kind::Idle, 0, {}}; }
    static SipRegistrationState connecting() { return {Kind::Connecting, 0, {}}; }
    static SipRegistrationState registered() { return {Kind::Registered, 0, {}}; }
    static SipRegistrationState disconnected() { return {Kind::Disconnected, 0, {}}; }

    bool operator==(const SipRegistrationState&) const = default;
    // The case name, with code and reason for a failure (trace lines).
    QString toString() const;
};

// One step of a call, as its stream reports it; `ended` and `failed` are final.
struct SipCallEvent {
    enum class Kind { Ended, Failed, Calling, Ringing, Early, Connected };
    Kind kind = Kind::Calling;
    qint64 code = 0;
    QString text;

    static SipCallEvent ended(const QString& text) { return {Kind::Ended, 0, text}; }
    static SipCallEvent failed(qint64 code, const QString& text) { return {Kind::Failed, code, text}; }
    static SipCallEvent calling() { return {Kind::Calling, 0, {}}; }
    static SipCallEvent ringing() { return {Kind::Ringing, 0, {}}; }
    static SipCallEvent early() { return {Kind::Early, 0, {}}; }
    static SipCallEvent connected() { return {Kind::Connected, 0, {}}; }

    bool operator==(const SipCallEvent&) const = default;
    QString toString() const;
};

} // namespace marovelle
