#pragma once

#include "foundation/error.h"
#include "foundation/reportablestatus.h"

namespace marovelle {

// The error of every call to the service: the HTTP status (0 when no usable HTTP reply came back: no
// connection, a time-out, a reply that is not HTTP) and the Vietnamese text shown to the user.
class APIError final : public Error, public HasStatus {
public:
    APIError(qint64 status, QString message) : m_status(status), m_message(std::move(message)) {}

    qint64 status() const { return m_status; }
    QString message() const override { return m_message; }
    qint64 statusCode() const override { return m_status; }

    bool isUnauthorized() const { return m_status == 401; }
    bool isForbidden() const { return m_status == 403; }
    bool isNetwork() const { return m_status == 0; }

    bool operator==(const APIError& other) const { return m_status == other.m_status && m_message == other.m_message; }

private:
    qint64 m_status;
    QString m_message;
};

} // namespace marovelle
