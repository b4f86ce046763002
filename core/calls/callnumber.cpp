/*
 * Reduces a phone text to its digits, rewrites the country prefix to a leading 0, then checks the
 * result; grouping for display is a separate step that checks nothing.
 */
#include "callnumber.h"

#include <QTextBoundaryFinder>

using namespace Qt::StringLiterals;

namespace marovelle {

std::optional<QString> CallNumber::dialable(const std::optional<QString>& phone)
{
    if (!phone)
        return std::nullopt;
    const QString trimmed = phone->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // Noted now, because the loop below drops the sign.
    const bool plus = trimmed.startsWith(u'+');
    QString digits;
    // Any decimal digit counts (a number typed with Arabic-Indic or full-width digits), written as ASCII.
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const char32_t scalar = trimmed.at(i).isHighSurrogate() && i + 1 < trimmed.size()
                                    ? QChar::surrogateToUcs4(trimmed.at(i), trimmed.at(i + 1))
                                    : trimmed.at(i).unicode();
        if (QChar::requiresSurrogates(scalar))
            ++i;
        if (QChar::category(scalar) == QChar::Number_DecimalDigit)
            digits.append(QChar(u'0' + QChar::digitValue(scalar)));
    }
    if (plus) {
        if (!digits.startsWith(u"84"_s))
            return std::nullopt;
        // "+84 0900 000 000" turns into 00900000000 here and is refused by the "00" check below.
        digits.replace(0, 2, u"0"_s);
    } else if (digits.startsWith(u"84"_s) && digits.size() >= 10) {
        digits.replace(0, 2, u"0"_s);
    }
    if (digits.startsWith(u"0084"_s))
        digits.replace(0, 4, u"0"_s);
    if (!digits.startsWith(u'0') || digits.startsWith(u"00"_s) || digits.size() < 9 || digits.size() > 11)
        return std::nullopt;
    return digits;
}

QString CallNumber::pretty(const QString& number)
{
    QList<qsizetype> starts; // where each grapheme cluster begins
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, number);
    for (qsizetype at = finder.position(); at >= 0 && at < number.size(); at = finder.toNextBoundary())
        starts.append(at);
    // Guarantees that starts[4] and starts[7] exist. They are code unit offsets of whole
    // characters, so no cut splits one: 0900000000 gives "0900 000 000".
    if (starts.size() < 9)
        return number;
    return number.left(starts[4]) + u' ' + number.mid(starts[4], starts[7] - starts[4]) + u' ' + number.mid(starts[7]);
}

} // namespace marovelle
