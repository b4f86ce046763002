#pragma once

#include "internalchatsummary.h"

#include <QList>
#include <QString>

namespace marovelle {

// What the internal chat list screen shows of its rows: which rows a search keeps, and each row's preview
// line, count badge and emphasis.
class InternalChatListRules {
public:
    // The rows whose display name holds the search, in their order. The search loses its spaces and tabs at
    // both ends (line breaks stay); an empty one keeps every row. Both sides are folded as every search of
    // the app folds them (case and accents aside, "đ" as "d"): a desktop keyboard types Vietnamese only
    // through an input method, so "tiem" finds "Cả tiệm" as it does in the inbox.
    static QList<InternalChatSummary> filter(const QList<InternalChatSummary>& rows, const QString& search);
    static bool matches(const InternalChatSummary& row, const QString& search);
    // The search as it is compared ("" keeps every row).
    static QString query(const QString& search);

    // The preview line: the service's preview (else "Chưa có tin nhắn"), in a group after the last word of
    // the sender's name and ": ", unless the last message is a system notice or has no sender name.
    static QString preview(const InternalChatSummary& row);
    // The count badge: the number, "99+" above 99.
    static QString badgeText(int unread);
    // Unread messages in a chat that is not muted draw the row in bold and blue.
    static bool isEmphasised(const InternalChatSummary& row);

    InternalChatListRules() = delete;
};

} // namespace marovelle
