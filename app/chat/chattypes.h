#pragma once

#include "session/session.h" // complete for the inherited constructors and destructor
#include "conversations/customerrows.h"
#include "conversations/chatviewmodel.h"
#include "conversations/inboxviewmodel.h"
#include "chat/sendprogress.h"
#include "conversations/chatcontroller.h"
#include "conversations/conversationstate.h"
#include "ui/jumptonewest.h"
#include "ui/screencontroller.h"
#include "ui/uploadprogress.h"

#include "engine/engineparserstatus.h"

#include <QQmlEngine>

// The chat screen's controller as QML makes it: it takes the main view's services and the push coordinator
// that the application handed to its engine before any of its properties is assigned.
class QmlChatController : public marovelle::ChatController, public TakesEngineServices<QmlChatController> {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_NAMED_ELEMENT(ChatController)

public:
    using ChatController::ChatController;

    void begin(EngineServices& services);
    void complete(EngineServices&) { holdStart(false); }
};

struct ChatControllerForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::ChatController)
    QML_ANONYMOUS
};

struct ChatViewModelForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::ChatViewModel)
    QML_NAMED_ELEMENT(ChatViewModel)
    QML_UNCREATABLE("The chat controller makes its model")
};

struct ConversationStateForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::ConversationState)
    QML_NAMED_ELEMENT(ConversationState)
    QML_UNCREATABLE("The chat controller makes its conversation's state")
};

// What both chats' models show alike.
struct ChatModelBaseForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::ChatModelBase)
    QML_ANONYMOUS
};

// Both chats' sends in flight, as their composers read them.
struct SendProgressForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::SendProgress)
    QML_ANONYMOUS
};

// The base of the chat, internal chat and inbox controllers (the window's visibility).
struct ScreenControllerForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::ScreenController)
    QML_ANONYMOUS
};

struct ChatRowModelForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::ChatRowModel)
    QML_ANONYMOUS
};

struct UploadProgressForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::UploadProgress)
    QML_NAMED_ELEMENT(UploadProgress)
    QML_SINGLETON

public:
    static marovelle::UploadProgress* create(QQmlEngine* engine, QJSEngine*)
    {
        return new marovelle::UploadProgress(engine);
    }
};

struct JumpToNewestForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::JumpToNewest)
    QML_NAMED_ELEMENT(JumpToNewest)
    QML_SINGLETON

public:
    static marovelle::JumpToNewest* create(QQmlEngine* engine, QJSEngine*)
    {
        return new marovelle::JumpToNewest(engine);
    }
};
