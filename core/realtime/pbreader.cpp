#include "pbreader.h"

namespace marovelle {

std::optional<PBReader::Field> PBReader::next()
{
    for (;;) {
        if (m_i >= m_data.size())
            return std::nullopt;
        const std::optional<quint64> key = readVarint();
        if (!key)
            return std::nullopt;
        const quint64 number = *key >> 3;
        switch (*key & 7) {
        case 0: {
            const std::optional<quint64> value = readVarint();
            if (!value)
                return std::nullopt;
            return Field{number, value, std::nullopt};
        }
        case 2: {
            const std::optional<quint64> length = readVarint();
            if (!length)
                return std::nullopt;
            // Compared unsigned: a length near 2^64 must not wrap into a small one.
            if (*length > quint64(m_data.size() - m_i))
                return std::nullopt;
            const auto size = qsizetype(*length);
            QByteArray bytes(m_data.constData() + m_i, size);
            m_i += size;
            return Field{number, std::nullopt, std::move(bytes)};
        }
        case 1:
            m_i += 8; // may pass the end: the next round stops there
            continue;
        case 5:
            m_i += 4;
            continue;
        default:
            return std::nullopt; // groups (3, 4) and the unused wire types 6 and 7
        }
    }
}

std::optional<quint64> PBReader::readVarint()
{
    quint64 value = 0;
    for (int count = 0;; ++count) {
        if (m_i >= m_data.size() || count == 10)
            return std::nullopt;
        const auto byte = quint8(m_data[m_i++]);
        const int shift = 7 * count;
        if (shift < 64)
            value |= quint64(byte & 0x7f) << shift; // the tenth byte keeps only its lowest bit
        if ((byte & 0x80) == 0)
            return value;
    }
}

} // namespace marovelle
