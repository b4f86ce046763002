#pragma once

#include "internalreminder.h"
#include "foundation/recordlistmodel.h"

namespace marovelle {

// A chat's reminders in the service's order, as the reminders sheet lists them.
class ReminderListModel : public RecordListModel<InternalReminder> {
    Q_OBJECT

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        CreatedByRole,
        TitleRole,
        DescriptionRole,
        FirstAtRole,
        RepeatUnitRole,
        RepeatTextRole,
        EndsAtRole,
        EnabledRole,
        NextFireAtRole,
        FireCountRole,
        IsFinishedRole,
        StatusRole,   // the sheet's status line, in the default locale and the system's zone
        IsActiveRole, // drawn at full strength: on, with a next firing
    };

    using RecordListModel::RecordListModel;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QString keyOf(const InternalReminder& reminder) const override { return reminder.id; }
};

} // namespace marovelle
