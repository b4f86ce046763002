#pragma once

#include "internalreminder.h"

#include <QTimeZone>

namespace marovelle {

// A reminder being created or edited, and what it is sent as.
struct ReminderDraft {
    QString title;
    QString description;
    QDateTime remindAt; // the first firing
    ReminderRepeat repeatRule = ReminderRepeat::once();
    std::optional<QDateTime> endsAt; // only its calendar day counts
    bool enabled = true;

    bool operator==(const ReminderDraft&) const = default;

    // A new reminder: one hour from now, once, on.
    static ReminderDraft fresh(const QDateTime& now);
    // An existing reminder to edit: from its first firing (not its next one), an absent description empty.
    static ReminderDraft from(const InternalReminder& reminder);
};

// The body of creating and updating a reminder: all seven keys always, "ends_at" null rather than left out so
// that an update clears a former end date. Dates in UTC, whole seconds; the zone gives "tz_offset" at the
// reminder's own instant and the end day's 23:59:59.
struct ReminderBody {
    QString title;       // trimmed
    QString description; // trimmed, empty rather than absent
    QString remindAt;
    int tzOffset = 0;
    ReminderRepeat repeat;
    std::optional<QString> endsAt;
    bool enabled = true;

    static ReminderBody from(const ReminderDraft& draft, const QTimeZone& zone = QTimeZone::systemTimeZone());
    // 23:59:59 of the day on the zone's wall clock: when the clock skips it, the moment it jumps past it; when
    // the clock shows it twice, the first. None when the zone cannot place it.
    static std::optional<QDateTime> endOfDay(QDate day, const QTimeZone& zone);

    bool operator==(const ReminderBody&) const = default;
    void toJson(QJsonObject& out, json::Keys keys) const;
};

} // namespace marovelle
