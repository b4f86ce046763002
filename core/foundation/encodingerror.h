#pragma once

#include "error.h"

namespace marovelle::json {

// A value that JSON cannot carry (a NaN or an infinite number). Thrown while a body is written, so the request
// is never sent: Qt would quietly write null in its place and the service would store nothing.
class EncodingError final : public Error {
public:
    explicit EncodingError(QString detail) : m_detail(std::move(detail)) {}
    QString message() const override { return QStringLiteral("Dữ liệu gửi đi không hợp lệ (") + m_detail + u')'; }
    const QString& detail() const { return m_detail; }

private:
    QString m_detail;
};

} // namespace marovelle::json
