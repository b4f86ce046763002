#pragma once

#include <QString>

#include <optional>

namespace marovelle {

// Vietnamese phone numbers as the PBX dials them.
class CallNumber {
public:
    // The national form with one leading 0 and 9 to 11 digits, from whatever a record holds: blanks, dots,
    // dashes and brackets dropped, "+84", "84" (10 digits or more) and "0084" turned into "0". A foreign
    // international number ("+1 …"), a number starting "00" or of another length gives none.
    static std::optional<QString> dialable(const std::optional<QString>& phone);
    // Spaced for reading: characters (as the reader sees them) 1-4, 5-7 and the rest; a text of fewer than
    // nine characters comes back as it is. Nothing is checked, so letters are grouped like digits.
    static QString pretty(const QString& number);

    CallNumber() = delete;
};

} // namespace marovelle
