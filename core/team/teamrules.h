#pragma once

#include "datascope.h"

#include <QStringList>

namespace marovelle::teamrules {

// An address with one "@", something before it and, after it, something, a dot and something, none of it
// blank or "@". Spaces and tabs at both ends are ignored; a line break anywhere is not an address.
bool validEmail(const QString& email);
// What an invitation sends: trimmed of spaces and tabs, lower-cased.
QString normalizedEmail(const QString& email);

// A set of ids or slugs kept as a list: switching a key on adds it at the end when absent, switching it off
// removes every copy; switching to the state it already has leaves the list as it was.
QStringList switched(QStringList set, const QString& key, bool on);

// A label switch of the data scope: on appends the id once, off removes every copy; the other ids keep their
// order and the all-customers flag and the customer ids stay untouched.
DataScope withLabel(DataScope scope, const QString& labelId, bool on);

} // namespace marovelle::teamrules
