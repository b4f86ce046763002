#pragma once

#include "internalchatpieces.h"
#include "internalchat/internalchatlistviewmodel.h"
#include "internalchat/internalchatviewmodel.h"
#include "internalchat/internalcomposerstate.h"
#include "internalchat/peoplepicker.h"

#include <QQmlEngine>

// The internal chat's models as the screens see them; the screens are handed them, never make them.
struct InternalChatViewModelForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::InternalChatViewModel)
    QML_NAMED_ELEMENT(InternalChatViewModel)
    QML_UNCREATABLE("The chat list screen makes the model of an opened chat")
};

struct InternalChatListViewModelForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::InternalChatListViewModel)
    QML_NAMED_ELEMENT(InternalChatListViewModel)
    QML_UNCREATABLE("The main view makes the chat list of a workspace")
};

// The chat screen makes one per open chat and hands it to the composer.
struct InternalComposerStateForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::InternalComposerState)
    QML_NAMED_ELEMENT(InternalComposerState)
};

// Each presentation of the people picker makes its own.
// The people picker's texts in its mode.
struct PickerWordingForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::PickerWording)
    QML_VALUE_TYPE(pickerWording)
};

struct PeoplePickerForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::PeoplePicker)
    QML_NAMED_ELEMENT(PeoplePicker)
};
