/*
 * Makes the assistant thread's view model and its message list known to QML by name, so that
 * screens can use objects made in C++ but cannot create their own.
 */
#pragma once

#include "conversations/assistantmessagelistmodel.h"
#include "conversations/assistantviewmodel.h"

#include <QQmlEngine>

// A conversation's assistant thread, which the session keeps per conversation (Session.assistantViewModel).
struct AssistantViewModelForeign {
    // The QML macros are read from the meta-object this provides.
    Q_GADGET
    QML_FOREIGN(marovelle::AssistantViewModel)
    QML_NAMED_ELEMENT(AssistantViewModel)
    QML_UNCREATABLE("The session keeps one per conversation")
};

struct AssistantMessageListModelForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::AssistantMessageListModel)
    QML_NAMED_ELEMENT(AssistantMessageListModel)
    QML_UNCREATABLE("Owned by its view model")
};
