#pragma once

#include "foundation/error.h"

namespace marovelle {

// How a gateway connection failed. Nothing of it is shown: the hub decides by the kind whether the cached
// credentials are still worth using.
class RealtimeError final : public Error {
public:
    enum class Kind {
        Rejected,       // the gateway refused the connection in its first frame
        BadURL,         // the credentials' address makes no usable URL (also plain ws:// off this machine)
        ConnectionLost, // the socket closed or failed, or a ping went unanswered
    };

    static RealtimeError rejected(qint64 code, QString message) { return {Kind::Rejected, code, std::move(message)}; }
    static RealtimeError badURL() { return {Kind::BadURL, 0, {}}; }
    static RealtimeError connectionLost(QString reason) { return {Kind::ConnectionLost, 0, std::move(reason)}; }

    Kind kind() const { return m_kind; }
    qint64 code() const { return m_code; }
    // The gateway's error text of a refusal, or what ended a lost connection.
    const QString& detail() const { return m_detail; }
    QString message() const override;

    bool operator==(const RealtimeError& other) const
    {
        return m_kind == other.m_kind && m_code == other.m_code && m_detail == other.m_detail;
    }

private:
    RealtimeError(Kind kind, qint64 code, QString detail) : m_kind(kind), m_code(code), m_detail(std::move(detail)) {}

    Kind m_kind;
    qint64 m_code;
    QString m_detail;
};

} // namespace marovelle
