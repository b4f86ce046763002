/*
 * Serves the rows of a hotline call list to the views, one value per role. Plain fields are read
 * from the record, while titles, names and flags are worked out by CallLogItem on each request, so
 * nothing here needs refreshing separately. A role added to the enum needs both a case in data()
 * and a name in roleNames().
 */
#include "calllogitemlistmodel.h"

namespace marovelle {

QVariant CallLogItemListModel::data(const QModelIndex& index, int role) const
{
    // Checked before rows().at(), which must not be given a row past the end.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const CallLogItem& call = rows().at(index.row());
    switch (role) {
    case CallIdRole: return call.id;
    case StatusRole: return json::rawValue(call.status);
    case StatusTitleRole: return call.statusTitle();
    case Qt::DisplayRole:
    case DisplayNameRole: return call.displayName();
    case CustomerPhoneRole: return call.customerPhone.value_or(QString());
    case CustomerIdRole: return call.customerId.value_or(QString());
    case HotlineNameRole: return call.hotlineName.value_or(QString());
    case HotlineNumberRole: return call.hotlineNumber.value_or(QString());
    case CreatedAtRole: return call.createdAt;
    case DurationRole: return optionalValue(call.duration);
    // The handler and its name are optional separately, so a call can have a handler id and still
    // an empty name.
    case HandlerIdRole: return call.handledBy ? call.handledBy->id : QString();
    case HandlerNameRole: return call.handledBy ? call.handledBy->name.value_or(QString()) : QString();
    case IsOutgoingRole: return call.isOutgoing();
    case HasAudioRole: return call.hasAudio();
    case CanCallBackRole: return call.canCallBack();
    default: return {};
    }
}

QHash<int, QByteArray> CallLogItemListModel::roleNames() const
{
    // This replaces the default names, so Qt::DisplayRole is answered by data() but has no name
    // for QML here.
    return {{CallIdRole, "callId"},
            {StatusRole, "status"},
            {StatusTitleRole, "statusTitle"},
            {DisplayNameRole, "displayName"},
            {CustomerPhoneRole, "customerPhone"},
            {CustomerIdRole, "customerId"},
            {HotlineNameRole, "hotlineName"},
            {HotlineNumberRole, "hotlineNumber"},
            {CreatedAtRole, "createdAt"},
            {DurationRole, "duration"},
            {HandlerIdRole, "handlerId"},
            {HandlerNameRole, "handlerName"},
            {IsOutgoingRole, "isOutgoing"},
            {HasAudioRole, "hasAudio"},
            {CanCallBackRole, "canCallBack"}};
}

} // namespace marovelle
