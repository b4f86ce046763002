/*
 * Derives a list row's contact line, channel types and picture address from the customer record
 * alone, without keeping state, so old and new records can be compared by their results.
 */
#include "customerrow.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace marovelle::customerrow {

QString contactLine(const Customer& customer)
{
    QStringList parts;
    for (const std::optional<QString>& value : {customer.phone, customer.email}) {
        if (value && !value->isEmpty())
            parts.append(*value);
    }
    return parts.join(u" · "_s);
}

QStringList channels(const Customer& customer)
{
    QStringList types;
    for (const CustomerContact& contact : customer.contacts) {
        if (contact.channelType && !types.contains(*contact.channelType))
            types.append(*contact.channelType);
    }
    // Sorted before the cut, so the three kept do not depend on the contacts' order: d, b, a, c
    // gives a, b, c.
    std::sort(types.begin(), types.end(), [](const QString& a, const QString& b) { return a.compare(b) < 0; });
    return types.mid(0, 3);
}

std::optional<QString> avatarAddress(const Customer& customer)
{
    if (customer.avatar)
        return customer.avatar;
    // Only the first contact counts, even if it has no picture and a later one does.
    if (!customer.contacts.isEmpty())
        return customer.contacts.first().avatar;
    return std::nullopt;
}

} // namespace marovelle::customerrow
