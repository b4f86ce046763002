/*
 * Serves each reminder to the view one role at a time, and names the roles that QML binds to. The
 * status line and the active flag are not stored: ReminderStatus works them out from the record on
 * every read. A role needs both a case in the switch and an entry in the name table, since QML
 * finds it by name and then asks for its value by number.
 */
#include "reminderlistmodel.h"

#include "reminderstatus.h"

namespace marovelle {

QVariant ReminderListModel::data(const QModelIndex& index, int role) const
{
    // Guards the subscript below: the index must be valid, within this model's rows and without a
    // parent, as the list is flat.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const InternalReminder& r = rows()[index.row()];
    switch (role) {
    case IdRole: return r.id;
    case CreatedByRole: return r.createdBy;
    case Qt::DisplayRole:
    case TitleRole: return r.title;
    case DescriptionRole: return optionalValue(r.description);
    case FirstAtRole: return r.firstAt;
    case RepeatUnitRole: return r.repeatRule.unit;
    case RepeatTextRole: return optionalValue(r.repeatText);
    case EndsAtRole: return optionalValue(r.endsAt);
    case EnabledRole: return r.enabled;
    case NextFireAtRole: return optionalValue(r.nextFireAt);
    case FireCountRole: return optionalValue(r.fireCount);
    case IsFinishedRole: return r.isFinished();
    case StatusRole: return ReminderStatus::text(r);
    case IsActiveRole: return ReminderStatus::isActive(r);
    default: return {};
    }
}

QHash<int, QByteArray> ReminderListModel::roleNames() const
{
    // Replaces the default names, so Qt::DisplayRole, though data() answers it with the title, has
    // no name of its own here.
    return {{IdRole, "reminderId"},     {CreatedByRole, "createdBy"},   {TitleRole, "title"},
            {DescriptionRole, "description"}, {FirstAtRole, "firstAt"}, {RepeatUnitRole, "repeatUnit"},
            {RepeatTextRole, "repeatText"}, {EndsAtRole, "endsAt"},     {EnabledRole, "isEnabled"},
            {NextFireAtRole, "nextFireAt"}, {FireCountRole, "fireCount"}, {IsFinishedRole, "isFinished"},
            {StatusRole, "status"},         {IsActiveRole, "isActive"}};
}

} // namespace marovelle
