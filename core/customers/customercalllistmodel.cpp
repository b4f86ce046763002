#include "customercalllistmodel.h"

#include "calls/recordingplayback.h"
#include "formatting/format.h"

using namespace Qt::StringLiterals;

namespace marovelle {

QString CustomerCallListModel::title(const CallLogItem& call)
{
    return (call.isOutgoing() ? u"Gọi ra · "_s : u"Gọi đến · "_s) + call.statusTitle();
}

QString CustomerCallListModel::durationText(const CallLogItem& call)
{
    if (!call.duration || call.status != CallLogStatus::Completed)
        return {};
    return RecordingPlayback::clock(double(*call.duration));
}

QString CustomerCallListModel::tone(const CallLogItem& call)
{
    switch (call.status) {
    case CallLogStatus::Waiting: return call.isOutgoing() ? u"red"_s : u"orange"_s;
    case CallLogStatus::InProgress: return u"blue"_s;
    case CallLogStatus::Completed: return u"green"_s;
    case CallLogStatus::Unsupported: return u"red"_s;
    }
    return u"blue"_s;
}

QVariant CustomerCallListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows().size())
        return {};
    const CallLogItem& call = rows().at(index.row());
    switch (role) {
    case IdRole: return call.id;
    case OutgoingRole: return call.isOutgoing();
    case TitleRole: return title(call);
    case TimeTextRole: return Format::shortTime(call.createdAt, m_clock->now());
    case DurationTextRole: return durationText(call);
    case HandlerRole: return call.handledBy ? call.handledBy->name.value_or(QString()) : QString();
    case HasRecordingRole: return call.hasAudio();
    case ToneRole: return tone(call);
    default: return {};
    }
}

QHash<int, QByteArray> CustomerCallListModel::roleNames() const
{
    return {{IdRole, "callId"},
            {OutgoingRole, "outgoing"},
            {TitleRole, "title"},
            {TimeTextRole, "timeText"},
            {DurationTextRole, "durationText"},
            {HandlerRole, "handlerName"},
            {HasRecordingRole, "hasRecording"},
            {ToneRole, "tone"}};
}

} // namespace marovelle
