/*
 * Builds a customer's contact line and checks a newly typed customer before it is sent. The check
 * works on trimmed and normalized copies, stops at the first problem and needs a name plus a phone
 * or an e-mail.
 */
#include "ordercustomer.h"

#include "foundation/trimming.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace marovelle {

QString OrderCustomer::contactLine() const
{
    QStringList parts;
    for (const auto& part : {phone, email}) {
        if (part && !part->isEmpty())
            parts.append(*part);
    }
    return parts.join(u" · "_s);
}

QString NewCustomerInput::normalizedPhone(const QString& phone)
{
    QString out;
    // By code point, so that numerals outside the basic plane count too.
    for (const char32_t c : phone.toUcs4()) {
        if (c == U'+' || QChar::isNumber(c))
            out.append(QString::fromUcs4(&c, 1));
    }
    return out;
}

std::optional<QString> NewCustomerInput::validate(const QString& name, const QString& phone, const QString& email)
{
    const QString trimmedName = trimSpacesAndTabs(name);
    const QString normalized = normalizedPhone(phone);
    const QString trimmedEmail = trimSpacesAndTabs(email);

    if (trimmedName.isEmpty())
        return u"Nhập tên khách hàng"_s;
    if (!normalized.isEmpty()) {
        // Counts code points, so a digit stored as a surrogate pair counts once, and leaves out
        // each "+". "+84 (0)90-123" becomes "+84090123": 9 characters less 1 gives 8, just enough.
        const qsizetype digits = normalized.toUcs4().size() - normalized.count(u'+');
        if (digits < 8)
            return u"Số điện thoại không hợp lệ"_s;
    } else if (trimmedEmail.isEmpty()) {
        // Reached also when a phone was typed without a single digit or "+", since it normalizes
        // to nothing.
        return u"Nhập số điện thoại hoặc email"_s;
    }
    if (!trimmedEmail.isEmpty()) {
        const QStringList pieces = trimmedEmail.split(u'@');
        const bool valid = pieces.size() == 2 && !pieces[0].isEmpty() && pieces[1].contains(u'.') &&
                           !pieces[1].startsWith(u'.') && !pieces[1].endsWith(u'.') &&
                           std::none_of(trimmedEmail.begin(), trimmedEmail.end(), [](QChar c) { return c.isSpace(); });
        if (!valid)
            return u"Email không hợp lệ"_s;
    }
    return std::nullopt;
}

} // namespace marovelle
