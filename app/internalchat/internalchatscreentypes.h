#pragma once

#include "session/session.h" // complete for the inherited constructors and destructor
#include "internalchat/internalchatfiltermodel.h"
#include "internalchat/internalmessagerowmodel.h"
#include "internalchat/internalchatcontroller.h"
#include "internalchat/internalchatscontroller.h"

#include "internalchattypes.h" // the chat models themselves

#include "engine/engineparserstatus.h"

#include <QQmlEngine>

// The "Nội bộ" list screen's controller as QML makes it, with the main view's services of its engine.
class QmlInternalChatsController : public marovelle::InternalChatsController,
                                  public TakesEngineServices<QmlInternalChatsController> {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_NAMED_ELEMENT(InternalChatsController)

public:
    using InternalChatsController::InternalChatsController;

    void begin(EngineServices& services) { setServices(services.mainView); }
};

// One internal chat screen's controller as QML makes it: it starts once every property is assigned.
class QmlInternalChatController : public marovelle::InternalChatController,
                                 public TakesEngineServices<QmlInternalChatController> {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_NAMED_ELEMENT(InternalChatController)

public:
    using InternalChatController::InternalChatController;

    void begin(EngineServices& services)
    {
        setServices(services.mainView);
        holdStart(true);
    }
    void complete(EngineServices&) { holdStart(false); }
};

struct InternalChatsControllerForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::InternalChatsController)
    QML_ANONYMOUS
};

struct InternalChatControllerForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::InternalChatController)
    QML_ANONYMOUS
};

struct InternalChatFilterModelForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::InternalChatFilterModel)
    QML_ANONYMOUS
};

struct InternalMessageRowModelForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::InternalMessageRowModel)
    QML_ANONYMOUS
};
