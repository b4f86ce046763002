#pragma once

#include <QLatin1StringView>
#include <QList>
#include <QString>

#include <exception>

namespace marovelle {

// One step of the way from the document root to a value: an object key or an array position. Keys of record
// fields point at string literals, so walking a document allocates nothing until an error is built.
struct CodingKey {
    QLatin1StringView literal;
    QString dynamic;
    int index = -1;

    static CodingKey field(QLatin1StringView name) { return {name, {}, -1}; }
    static CodingKey key(QString name) { return {{}, std::move(name), -1}; }
    static CodingKey position(int i) { return {{}, {}, i}; }

    bool isIndex() const { return index >= 0; }
    QString key() const { return literal.isNull() ? dynamic : QString(literal); }
};

using CodingPath = QList<CodingKey>;

// Why a JSON value did not become the record that was asked for.
class DecodingError : public std::exception {
public:
    enum class Kind { TypeMismatch, ValueNotFound, KeyNotFound, DataCorrupted };

    static DecodingError typeMismatch(QString expectedType, CodingPath path, QString debug);
    static DecodingError valueNotFound(QString expectedType, CodingPath path, QString debug);
    static DecodingError keyNotFound(QString key, CodingPath path, QString debug);
    static DecodingError dataCorrupted(CodingPath path, QString debug);

    Kind kind() const { return m_kind; }
    const QString& expectedType() const { return m_expectedType; }
    const QString& missingKey() const { return m_missingKey; }
    const CodingPath& path() const { return m_path; }
    const QString& debugDescription() const { return m_debug; }
    const char* what() const noexcept override;

private:
    DecodingError(Kind kind, CodingPath path, QString debug) : m_kind(kind), m_path(std::move(path)), m_debug(std::move(debug)) {}

    Kind m_kind;
    QString m_expectedType;
    QString m_missingKey;
    CodingPath m_path;
    QString m_debug;
    mutable QByteArray m_what;
};

} // namespace marovelle
