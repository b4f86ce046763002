/*
 * Turns one call into the texts, symbols and colour words its row draws, and decides what a tap on
 * it leads to. HotlineCallRow::of gathers the results of the helpers, where an empty text stands
 * for a part that does not apply. HotlineTap::of looks at a running call before it looks at the
 * status. Neither keeps any state.
 */
#include "hotlinecallrow.h"

#include "callnumber.h"
#include "recordingplayback.h"
#include "formatting/format.h"

using namespace Qt::StringLiterals;

namespace marovelle {

QString HotlineCallRow::iconFor(const CallLogItem& call)
{
    // Direction goes before status here: an outgoing call gets the arrow whether it waits, was
    // completed or is unsupported, and only one in progress keeps its status icon.
    if (call.isOutgoing() && call.status != CallLogStatus::InProgress)
        return u"phone.arrow.up.right"_s;
    switch (call.status) {
    case CallLogStatus::Waiting: return u"phone.badge.clock"_s;
    case CallLogStatus::InProgress: return u"phone.connection.fill"_s;
    case CallLogStatus::Completed: return u"phone.down.fill"_s;
    case CallLogStatus::Unsupported: return u"phone.down.waves.left.and.right"_s;
    }
    return {};
}

QString HotlineCallRow::toneFor(const CallLogItem& call)
{
    switch (call.status) {
    case CallLogStatus::Waiting: return u"orange"_s;
    case CallLogStatus::InProgress: return u"blue"_s;
    case CallLogStatus::Completed: return u"green"_s;
    case CallLogStatus::Unsupported: return u"red"_s;
    }
    return u"blue"_s;
}

QString HotlineCallRow::handlerTextFor(const CallLogItem& call)
{
    // The handler and the handler's name can each be missing, so both are tested before the name
    // is read.
    if (call.status == CallLogStatus::Waiting || !call.handledBy || !call.handledBy->name)
        return {};
    return u"· "_s + *call.handledBy->name;
}

QString HotlineCallRow::durationTextFor(const CallLogItem& call)
{
    // The test asks only whether a duration exists, so a completed call of zero length still gets
    // a text.
    if (!call.duration || call.status != CallLogStatus::Completed)
        return {};
    return u"· "_s + RecordingPlayback::clock(double(*call.duration));
}

QString HotlineCallRow::hotlineTextFor(const CallLogItem& call)
{
    if (call.isOutgoing())
        return {};
    // A name sent empty hides the line, even with a number beside it.
    const std::optional<QString> hotline = call.hotlineName ? call.hotlineName : call.hotlineNumber;
    if (!hotline || hotline->isEmpty())
        return {};
    return u"Hotline "_s + *hotline;
}

QString HotlineCallRow::hintSymbolFor(const CallLogItem& call)
{
    // A waiting call shows the answering symbol whatever its number, because a tap claims it and
    // claiming needs no number to dial.
    if (call.status == CallLogStatus::Waiting)
        return u"phone.arrow.down.left.fill"_s;
    return CallNumber::dialable(call.customerPhone) ? u"phone.fill"_s : u"phone.down"_s;
}

HotlineCallRow HotlineCallRow::of(const CallLogItem& call, const QDateTime& now)
{
    HotlineCallRow row;
    row.id = call.id;
    row.waiting = call.status == CallLogStatus::Waiting;
    row.icon = iconFor(call);
    row.tone = toneFor(call);
    row.statusTitle = call.statusTitle();
    row.handlerText = handlerTextFor(call);
    row.durationText = durationTextFor(call);
    row.hotlineText = hotlineTextFor(call);
    row.hasRecording = call.hasAudio();
    row.timeText = Format::shortTime(call.createdAt, now);
    row.hintSymbol = hintSymbolFor(call);
    row.hintTone = row.waiting ? row.tone : u"blue"_s;
    return row;
}

HotlineTap HotlineTap::of(const CallLogItem& call, bool callActive, const std::optional<QString>& memberId)
{
    if (callActive)
        return {Step::ShowCall, {}};
    switch (call.status) {
    case CallLogStatus::Completed:
    case CallLogStatus::Unsupported:
        // The same dialable rule picks the hint symbol, so a finished call drawn with "phone.fill"
        // is one that a tap calls back.
        if (CallNumber::dialable(call.customerPhone))
            return {Step::CallBack, {}};
        return {Step::Notice, u"Cuộc gọi không có số điện thoại để gọi lại."_s};
    case CallLogStatus::Waiting: return {Step::Claim, {}};
    case CallLogStatus::InProgress: {
        // Absent ids take part in the comparison: a call handled by "a" gives a notice to member
        // "b" and also when no member is given.
        const std::optional<QString> handler = call.handledBy ? std::optional(call.handledBy->id) : std::nullopt;
        if (handler == memberId)
            return {Step::Claim, {}};
        // The general word stands in both for a handler without a name and for a call in progress
        // that has no handler at all.
        const QString name = call.handledBy && call.handledBy->name ? *call.handledBy->name : u"đồng nghiệp"_s;
        return {Step::Notice, u"Cuộc gọi đang được "_s + name + u" hỗ trợ."_s};
    }
    }
    return {Step::ShowCall, {}};
}

} // namespace marovelle
