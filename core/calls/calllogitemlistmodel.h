#pragma once

#include "calllogitem.h"
#include "foundation/recordlistmodel.h"

namespace marovelle {

// One group of the hotline call list (waiting, in progress or history), changed row by row.
class CallLogItemListModel : public RecordListModel<CallLogItem> {
    Q_OBJECT
public:
    enum Role {
        CallIdRole = Qt::UserRole + 1,
        StatusRole,        // the raw status: "waiting", "in_progress", "completed", "unsupported"
        StatusTitleRole,
        DisplayNameRole,
        CustomerPhoneRole, // "" without one
        CustomerIdRole,    // "" without one
        HotlineNameRole,   // "" without one
        HotlineNumberRole, // "" without one
        CreatedAtRole,
        DurationRole,      // seconds; undefined without one
        HandlerIdRole,     // "" without a handler
        HandlerNameRole,   // "" without one
        IsOutgoingRole,
        HasAudioRole,
        CanCallBackRole,
    };
    Q_ENUM(Role)

    using RecordListModel<CallLogItem>::RecordListModel;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QString keyOf(const CallLogItem& row) const override { return row.id; }
};

} // namespace marovelle
