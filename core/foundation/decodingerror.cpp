/*
 * Builds each decoding error through a named factory that sets kind, path and debug text, then the
 * one extra field that kind uses, if it has one.
 */
#include "decodingerror.h"

namespace marovelle {

DecodingError DecodingError::typeMismatch(QString expectedType, CodingPath path, QString debug)
{
    DecodingError e(Kind::TypeMismatch, std::move(path), std::move(debug));
    e.m_expectedType = std::move(expectedType);
    return e;
}

DecodingError DecodingError::valueNotFound(QString expectedType, CodingPath path, QString debug)
{
    DecodingError e(Kind::ValueNotFound, std::move(path), std::move(debug));
    e.m_expectedType = std::move(expectedType);
    return e;
}

DecodingError DecodingError::keyNotFound(QString key, CodingPath path, QString debug)
{
    DecodingError e(Kind::KeyNotFound, std::move(path), std::move(debug));
    // The expected type stays empty for this kind.
    e.m_missingKey = std::move(key);
    return e;
}

DecodingError DecodingError::dataCorrupted(CodingPath path, QString debug)
{
    return DecodingError(Kind::DataCorrupted, std::move(path), std::move(debug));
}

const char* DecodingError::what() const noexcept
{
    // The bytes are kept in a mutable member because the returned pointer must outlive this call;
    // the next what() on the same object replaces them.
    m_what = m_debug.toUtf8();
    return m_what.constData();
}

} // namespace marovelle
