#pragma once

#include "reminders/internalremindersviewmodel.h"
#include "reminders/reminderscontroller.h"
#include "reminders/remindereditor.h"
#include "reminders/reminderlistmodel.h"
#include "reminders/repeatchoice.h"

#include <QQmlEngine>

// The reminders sheet's controller, one per sheet, given the session by the sheet.
struct RemindersControllerForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::RemindersController)
    QML_NAMED_ELEMENT(RemindersController)
};

// What the reminder screens are handed by their RemindersController; made in C++ only.
struct InternalRemindersViewModelForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::InternalRemindersViewModel)
    QML_NAMED_ELEMENT(InternalRemindersViewModel)
    QML_UNCREATABLE("The reminders sheet makes its view model for each opening")
};

struct ReminderListModelForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::ReminderListModel)
    QML_NAMED_ELEMENT(ReminderListModel)
    QML_UNCREATABLE("The reminders view model owns its list")
};

// The editor's state under a name of its own: "ReminderEditor" is the screen.
struct ReminderEditorFormForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::ReminderEditor)
    QML_NAMED_ELEMENT(ReminderEditorForm)
    QML_UNCREATABLE("The reminders sheet makes a fresh editor for each opening")
};

struct ReminderRepeatFormForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::ReminderRepeatForm)
    QML_NAMED_ELEMENT(ReminderRepeatForm)
    QML_UNCREATABLE("Each reminder editor owns its repeat form")
};

// The repeat rule's fixed choices as the editor's pickers read them.
struct RepeatChoiceForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::RepeatChoice)
    QML_VALUE_TYPE(repeatChoice)
};

struct WeekdayButtonForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::WeekdayButton)
    QML_VALUE_TYPE(weekdayButton)
};
