#include "accountdeletionrules.h"

namespace marovelle {

bool AccountDeletionRules::emailMatches(const QString& typed, const std::optional<QString>& account)
{
    if (!account || account->isEmpty())
        return false;
    // QString's case mapping is the full Unicode one and ignores the locale, so "İ" or "ẞ" compare the same
    // way on every machine.
    return typed.trimmed().toLower() == account->trimmed().toLower();
}

} // namespace marovelle
