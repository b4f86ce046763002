#include "reminderdraft.h"

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

QString internetSeconds(const QDateTime& at)
{
    return at.toUTC().toString(Qt::ISODate); // "2025-03-01T01:30:00Z": UTC, whole seconds
}

} // namespace

ReminderDraft ReminderDraft::fresh(const QDateTime& now)
{
    ReminderDraft draft;
    draft.remindAt = now.addSecs(3600);
    return draft;
}

ReminderDraft ReminderDraft::from(const InternalReminder& reminder)
{
    ReminderDraft draft;
    draft.title = reminder.title;
    draft.description = reminder.description.value_or(QString());
    draft.remindAt = reminder.firstAt;
    draft.repeatRule = reminder.repeatRule;
    draft.endsAt = reminder.endsAt;
    draft.enabled = reminder.enabled;
    return draft;
}

ReminderBody ReminderBody::from(const ReminderDraft& draft, const QTimeZone& zone)
{
    ReminderBody body;
    body.title = draft.title.trimmed();
    body.description = draft.description.trimmed();
    body.remindAt = internetSeconds(draft.remindAt);
    body.tzOffset = zone.offsetFromUtc(draft.remindAt) / 60; // toward zero: -12600 s is -210
    body.repeat = draft.repeatRule;
    if (draft.repeatRule.repeats() && draft.endsAt) {
        // The end day's last second on the wall clock. Qt moves a time that a clock change skips past the gap
        // and takes the first of a doubled one; a day the zone cannot place keeps the end date itself.
        const QDate day = draft.endsAt->toTimeZone(zone).date();
        const QDateTime lastSecond(day, QTime(23, 59, 59), zone);
        body.endsAt = internetSeconds(lastSecond.isValid() ? lastSecond : *draft.endsAt);
    }
    body.enabled = draft.enabled;
    return body;
}

void ReminderBody::toJson(QJsonObject& out, json::Keys keys) const
{
    out.insert(u"title"_s, title);
    out.insert(u"description"_s, description);
    out.insert(u"remind_at"_s, remindAt);
    out.insert(u"tz_offset"_s, tzOffset);
    out.insert(u"repeat"_s, json::encodeValue(repeat, keys));
    out.insert(u"ends_at"_s, endsAt ? QJsonValue(*endsAt) : QJsonValue(QJsonValue::Null));
    out.insert(u"enabled"_s, enabled);
}

} // namespace marovelle
