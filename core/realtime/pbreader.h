#pragma once

#include <QByteArray>

#include <optional>

namespace marovelle {

// A reader of the protobuf wire format, just enough for the gateway's push batches: varint and
// length-delimited fields are returned, fixed 64- and 32-bit fields are skipped, groups stop the reader.
// Every read is bounds-checked, so any byte string is safe to feed it.
class PBReader {
public:
    struct Field {
        quint64 field = 0;
        std::optional<quint64> varint;  // set for a varint field
        std::optional<QByteArray> bytes; // set for a length-delimited field (a copy of its contents)
    };

    explicit PBReader(QByteArray data) : m_data(std::move(data)) {}

    // The next field, or none at the end of the buffer or at the first malformed byte; callers stop there.
    std::optional<Field> next();

private:
    std::optional<quint64> readVarint();

    QByteArray m_data;
    qsizetype m_i = 0;
};

} // namespace marovelle
