#pragma once

#include "customer.h"

namespace marovelle::customerrow {

// What one line of the customer list derives from its customer.

// The phone, then the e-mail, the absent and empty ones left out (spaces stay), joined by " · ".
QString contactLine(const Customer& customer);
// The channel types of the contacts: unique, sorted by plain text comparison, the first three.
QStringList channels(const Customer& customer);
// The customer's own picture (even an empty address), else the first contact's; none otherwise.
std::optional<QString> avatarAddress(const Customer& customer);

} // namespace marovelle::customerrow
