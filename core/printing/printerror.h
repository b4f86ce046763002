#pragma once

#include "foundation/error.h"

#include <QAbstractSocket>
#include <QString>

namespace marovelle {

// Why a receipt did not reach the printer. A connection failure says what the network reported, in
// Vietnamese: Qt's own socket texts are English ("Connection refused").
class PrintError : public Error {
public:
    enum class Kind { Connection, Timeout };

    static PrintError connection(QString detail) { return PrintError(Kind::Connection, std::move(detail)); }
    // The connection failure of a socket error, with a hint at what to check.
    static PrintError socket(QAbstractSocket::SocketError error);
    static PrintError timeout() { return PrintError(Kind::Timeout, {}); }

    Kind kind() const { return m_kind; }
    const QString& detail() const { return m_detail; }
    QString message() const override;

    bool operator==(const PrintError& other) const { return m_kind == other.m_kind && m_detail == other.m_detail; }

private:
    PrintError(Kind kind, QString detail) : m_kind(kind), m_detail(std::move(detail)) {}

    Kind m_kind;
    QString m_detail;
};

} // namespace marovelle
