/*
 * Maps the paper widths to and from their stored integers and gives the line sizes that follow
 * from them; decoding accepts only what allCases() lists.
 */
#include "paperwidth.h"

using namespace Qt::StringLiterals;

namespace marovelle {

namespace paperWidth {

QList<PaperWidth> allCases()
{
    return {PaperWidth::mm58, PaperWidth::mm80};
}

int rawValue(PaperWidth paper)
{
    return static_cast<int>(paper);
}

std::optional<PaperWidth> fromRaw(qint64 raw)
{
    for (PaperWidth paper : allCases()) {
        if (rawValue(paper) == raw)
            return paper;
    }
    return std::nullopt;
}

int dots(PaperWidth paper)
{
    // Both papers come to 12 dots per character: 384 / 32 and 576 / 48.
    return paper == PaperWidth::mm58 ? 384 : 576;
}

int columns(PaperWidth paper)
{
    return paper == PaperWidth::mm58 ? 32 : 48;
}

QString title(PaperWidth paper)
{
    return QString::number(rawValue(paper)) + u"mm"_s;
}

} // namespace paperWidth

PaperWidth json::Codec<PaperWidth>::decode(const QJsonValue& v, DecodeContext& c)
{
    // Read as 64 bits, so a huge number is rejected instead of narrowing to a valid width.
    const auto raw = Codec<qint64>::decode(v, c);
    if (const auto paper = paperWidth::fromRaw(raw))
        return *paper;
    throw c.dataCorrupted(u"Khổ giấy không hợp lệ: "_s + QString::number(raw));
}

} // namespace marovelle
