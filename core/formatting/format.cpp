/*
 * Builds the short Vietnamese texts shown for times, amounts, message previews and channels. The
 * time functions share dayOf, which compares calendar days in the given zone, and they return an
 * empty text for an invalid date. Money is formatted digit by digit from a clamped integer.
 * Previews and channel names come from fixed choices, with a fallback for keys that are not
 * listed. Nothing here keeps state between calls except one constant table.
 */
#include "format.h"

#include <array>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

QString twoDigits(int value)
{
    return QString::number(value).rightJustified(2, u'0');
}

enum class Day { Today, Yesterday, Other };

// Compares calendar days, not elapsed hours: at 00:10, a moment from 23:50 is already Yesterday.
// Later days, such as tomorrow, count as Other.
Day dayOf(const QDateTime& date, const QDateTime& now, const QTimeZone& zone)
{
    const QDate day = date.toTimeZone(zone).date();
    const QDate today = now.toTimeZone(zone).date();
    if (day == today)
        return Day::Today;
    // The previous calendar day, also across a daylight-saving change.
    const QDate yesterday = today.addDays(-1);
    if (yesterday.isValid() && day == yesterday)
        return Day::Yesterday;
    return Day::Other;
}

QString clockText(const QDateTime& local)
{
    return twoDigits(local.time().hour()) + u':' + twoDigits(local.time().minute());
}

// Raises the first character of each word and lowers the rest, keeping the separators: "my_SHOP"
// becomes "My_Shop". A digit also uses up the start of a word, so "2go" stays "2go".
QString titleCased(const QString& text)
{
    // Words break at anything that is neither a letter, a mark nor a digit: white space, "_", "-", ".".
    QString out;
    out.reserve(text.size());
    bool wordStart = true;
    // The step is taken at the end of the body, because a surrogate pair takes two units and must
    // not be split.
    for (qsizetype i = 0; i < text.size();) {
        char32_t codePoint = text.at(i).unicode();
        qsizetype length = 1;
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            length = 2;
        }
        // Marks count as part of the word, so a letter after a separate accent is not capitalised
        // as a new start.
        const bool inWord = QChar::isLetterOrNumber(codePoint) || QChar::isMark(codePoint);
        if (!inWord) {
            out += text.mid(i, length);
            wordStart = true;
        } else if (wordStart) {
            out += QString::fromUcs4(std::array{QChar::toTitleCase(codePoint)}.data(), 1);
            wordStart = false;
        } else {
            out += text.mid(i, length).toLower();
        }
        i += length;
    }
    return out;
}

} // namespace

QString Format::clock(const QDateTime& date, const QTimeZone& zone)
{
    if (!date.isValid())
        return {};
    return clockText(date.toTimeZone(zone));
}

// Gives the clock time for today, a word for yesterday, and otherwise day and month, such as
// "09-03".
QString Format::shortTime(const std::optional<QDateTime>& date, const QDateTime& now, const QTimeZone& zone)
{
    if (!date || !date->isValid())
        return {};
    switch (dayOf(*date, now, zone)) {
    case Day::Today: return clock(*date, zone);
    case Day::Yesterday: return u"Hôm qua"_s;
    case Day::Other: break;
    }
    const QDate day = date->toTimeZone(zone).date();
    return twoDigits(day.day()) + u'-' + twoDigits(day.month());
}

QString Format::dayLabel(const QDateTime& date, const QDateTime& now, const QTimeZone& zone)
{
    if (!date.isValid())
        return {};
    switch (dayOf(date, now, zone)) {
    case Day::Today: return u"Hôm nay"_s;
    case Day::Yesterday: return u"Hôm qua"_s;
    case Day::Other: break;
    }
    return Format::date(date, zone);
}

QString Format::date(const QDateTime& date, const QTimeZone& zone)
{
    if (!date.isValid())
        return {};
    const QDate day = date.toTimeZone(zone).date();
    // The month is padded but the day is not: "5/03/2024".
    return QString::number(day.day()) + u'/' + twoDigits(day.month()) + u'/' + QString::number(day.year());
}

QString Format::money(double amount)
{
    // Amounts come from the service and from arithmetic on them: a NaN or an overflow must still give a
    // readable text rather than undefined behaviour in the conversion to an integer.
    qint64 whole = 0;
    // A NaN skips the conversion and shows as "0₫".
    if (!std::isnan(amount)) {
        const double rounded = std::round(amount); // halves away from zero
        constexpr double limit = 9223372036854775808.0; // 2^63, the first value outside the range
        // The limit is an exact double, while the largest qint64 is not, so the upper test
        // includes equality. The lower test is strict because -2^63 itself fits. Infinities are
        // clamped by the same tests.
        if (rounded >= limit)
            whole = std::numeric_limits<qint64>::max();
        else if (rounded < -limit)
            whole = std::numeric_limits<qint64>::min();
        else
            whole = static_cast<qint64>(rounded);
    }

    // The sign is taken after rounding, so -0.4 shows as "0₫" without a minus.
    const bool negative = whole < 0;
    // The magnitude as unsigned, so that the most negative value has one too.
    const quint64 magnitude = negative ? quint64(0) - quint64(whole) : quint64(whole);
    const QString digits = QString::number(magnitude);
    QString out;
    // Leaves room for the digits, at most one dot per three digits, the sign and the currency
    // mark.
    out.reserve(digits.size() + digits.size() / 3 + 2);
    if (negative)
        out += u'-';
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A dot goes in wherever a multiple of three digits remains. With 1234567 that happens at
        // i = 1 (six left) and i = 4 (three left), giving "1.234.567₫"; i > 0 keeps "123" from
        // starting with a dot.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += u'.';
        out += digits.at(i);
    }
    out += u'₫';
    return out;
}

QString Format::lastPreview(const std::optional<QString>& type, const std::optional<QString>& text)
{
    // A listed type wins over the text, even when both are present; another type, or none, falls
    // through to the text.
    if (type) {
        if (*type == u"image"_s)
            return u"📷 Hình ảnh"_s;
        if (*type == u"video"_s)
            return u"🎬 Video"_s;
        if (*type == u"audio"_s)
            return u"🎤 Tin nhắn thoại"_s;
        if (*type == u"file"_s)
            return u"📎 Tệp đính kèm"_s;
        if (*type == u"call"_s)
            return u"📞 Cuộc gọi"_s;
    }
    return text.value_or(QString());
}

QString Format::channelLabel(const std::optional<QString>& key)
{
    if (!key)
        return {};
    // The views point at string literals, which live as long as the program, so the static table
    // can hold them without copies.
    static const struct {
        QStringView key;
        QStringView label;
    } labels[] = {
        {u"facebook", u"Facebook"},
        {u"whatsapp", u"WhatsApp"},
        {u"whatsapp_personal", u"WhatsApp"},
        {u"whatsapp_personal_qr", u"WhatsApp"},
        {u"telegram", u"Telegram"},
        {u"zalobot", u"Zalo Bot"},
        {u"zalo_personal", u"Zalo"},
        {u"zalo_personal_qr", u"Zalo"},
        {u"zalo_oa", u"Zalo OA"},
        {u"viber", u"Viber"},
        {u"email", u"Email"},
        {u"webchat", u"Web Chat"},
        {u"casso", u"Casso"},
        {u"sepay", u"SePay"},
    };
    for (const auto& entry : labels) {
        // The match is exact and case-sensitive.
        if (entry.key == *key)
            return entry.label.toString();
    }
    // An unlisted key still gets a readable name: "live_chat" becomes "Live_Chat".
    return titleCased(*key);
}

} // namespace marovelle
