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
        // A day the zone cannot place keeps the end date itself.
        const std::optional<QDateTime> lastSecond = endOfDay(draft.endsAt->toTimeZone(zone).date(), zone);
        body.endsAt = internetSeconds(lastSecond.value_or(*draft.endsAt));
    }
    body.enabled = draft.enabled;
    return body;
}

std::optional<QDateTime> ReminderBody::endOfDay(QDate day, const QTimeZone& zone)
{
    // Qt 6.4 resolves a wall time in a gap to the instant before it and a doubled one to its second
    // occurrence, so the candidates are worked out from the zone's offsets around that day instead.
    const QDateTime wall(day, QTime(23, 59, 59), Qt::UTC); // the wall clock's reading, as if it were UTC
    if (!wall.isValid() || !zone.isValid())
        return std::nullopt;
    const QDateTime from = wall.addDays(-2);
    const QTimeZone::OffsetDataList transitions = zone.transitions(from, wall.addDays(2));
    QList<int> offsets{zone.offsetFromUtc(from)};
    for (const QTimeZone::OffsetData& t : transitions)
        offsets.append(t.offsetFromUtc);
    std::optional<QDateTime> first;
    for (const int offset : offsets) {
        const QDateTime candidate = wall.addSecs(-offset);
        if (zone.offsetFromUtc(candidate) == offset && (!first || candidate < *first))
            first = candidate;
    }
    if (first)
        return first;
    // Skipped: the clock jumps from before that reading to after it at one of the transitions.
    int before = offsets.first();
    for (const QTimeZone::OffsetData& t : transitions) {
        if (t.atUtc.addSecs(before) <= wall && wall < t.atUtc.addSecs(t.offsetFromUtc))
            return t.atUtc;
        before = t.offsetFromUtc;
    }
    return std::nullopt;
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
