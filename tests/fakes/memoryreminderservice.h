/*
 * Keeps reminders in a public list that tests seed and inspect directly, and applies each
 * operation to it without waiting. Every operation first passes through check, so one told to fail
 * leaves the list unchanged. Changes to an existing reminder then look it up with find, which
 * throws when the id is unknown.
 */
#pragma once

#include "api/apierror.h"
#include "reminders/internalreminderservice.h"

#include <QSet>

namespace marovelle::fakes {

// The reminders of one chat in memory, answered at once; an operation named in `failing` ("reminders",
// "createReminder", "updateReminder", "setReminderEnabled", "deleteReminder") fails with a server error.
class MemoryReminderService final : public InternalReminderService {
public:
    QList<InternalReminder> stored;
    QSet<QString> failing;

    // The chat id is ignored, so every chat id gets the same complete list.
    QCoro::Task<InternalRemindersPage> reminders(QString) override {
        check(QStringLiteral("reminders"));
        co_return InternalRemindersPage{stored, {}};
    }
    QCoro::Task<InternalReminder> createReminder(QString chatId, ReminderDraft draft) override {
        check(QStringLiteral("createReminder"));
        InternalReminder created;
        // The id follows the current list size: with two reminders stored, the next becomes "r-3".
        created.id = QStringLiteral("r-%1").arg(stored.size() + 1);
        created.chatId = chatId;
        created.title = draft.title;
        created.enabled = draft.enabled;
        stored.append(created);
        co_return created;
    }
    QCoro::Task<InternalReminder> updateReminder(QString, QString id, ReminderDraft draft) override {
        check(QStringLiteral("updateReminder"));
        // A reference into stored, so the assignment below changes the list itself. Of the draft
        // only the title is applied.
        InternalReminder& changed = find(id);
        changed.title = draft.title;
        co_return changed;
    }
    QCoro::Task<InternalReminder> setReminderEnabled(QString, QString id, bool enabled) override {
        check(QStringLiteral("setReminderEnabled"));
        InternalReminder& changed = find(id);
        changed.enabled = enabled;
        co_return changed;
    }
    QCoro::Task<> deleteReminder(QString, QString id) override {
        check(QStringLiteral("deleteReminder"));
        // An id that matches nothing removes nothing and still succeeds, unlike the update
        // operations.
        stored.removeIf([&](const InternalReminder& r) { return r.id == id; });
        co_return;
    }

private:
    void check(const QString& operation) const {
        if (failing.contains(operation))
            throw APIError(500, QStringLiteral("Không được: ") + operation);
    }
    // Returns a reference into stored, valid only until the list is next modified.
    InternalReminder& find(const QString& id) {
        for (InternalReminder& reminder : stored) {
            if (reminder.id == id)
                return reminder;
        }
        throw APIError(404, QStringLiteral("Không tìm thấy nhắc nhở"));
    }
};

} // namespace marovelle::fakes
