/*
 * Builds the two display lines of a saved account, the subtitle from a list so that its separator
 * appears only between existing parts.
 */
#include "bankaccountinfo.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace marovelle {

QString BankAccountInfo::title() const
{
    return bankName + u" · "_s + accountNo;
}

QString BankAccountInfo::subtitle() const
{
    QStringList parts;
    if (accountName && !accountName->isEmpty())
        parts.append(*accountName);
    if (label && !label->isEmpty())
        parts.append(*label);
    return parts.join(u" · "_s);
}

} // namespace marovelle
