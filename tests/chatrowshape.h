#pragma once

// The chats' message rows drawn as text, for tests that compare what a list shows.

#include "chat/chatrowmodel.h"

#include <QStringList>

namespace marovelle::testing {

// A compact picture of the rows: "D:label" for a day's label (its own row or above its first message), then
// "id[fl]" with the first/last marks of the message's run and ":status" where the delivery text is.
inline QStringList shape(const ChatRowModel& rows)
{
    QStringList out;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QModelIndex index = rows.index(r);
        const QString label = index.data(ChatRowModel::DayLabelRole).toString();
        if (index.data(ChatRowModel::KindRole).toString() == u"day") {
            out.append(QStringLiteral("D:") + label);
            continue;
        }
        if (index.data(ChatRowModel::ShowsDayRole).toBool())
            out.append(QStringLiteral("D:") + label);
        QString text = index.data(ChatRowModel::MessageIdRole).toString() + u'['
                       + (index.data(ChatRowModel::FirstRole).toBool() ? QStringLiteral("f") : QString())
                       + (index.data(ChatRowModel::LastRole).toBool() ? QStringLiteral("l") : QString()) + u']';
        const QString status = index.data(ChatRowModel::StatusTextRole).toString();
        if (!status.isEmpty())
            text += u':' + status;
        out.append(text);
    }
    return out;
}

} // namespace marovelle::testing
