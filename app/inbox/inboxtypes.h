#pragma once

#include "session/session.h" // complete for the inherited constructors and destructor
#include "conversations/conversationlistmodel.h"
#include "conversations/inboxviewmodel.h"
#include "conversations/unreadfeedviewmodel.h"
#include "conversations/inboxcontroller.h"

#include "engine/engineparserstatus.h"

#include <QQmlEngine>

// The inbox screen's controller as QML makes it: it takes the main view's services that the application
// handed to its engine before any of its properties is assigned.
class QmlInboxController : public marovelle::InboxController, public TakesEngineServices<QmlInboxController> {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_NAMED_ELEMENT(InboxController)

public:
    using InboxController::InboxController;

    void begin(EngineServices& services) { setServices(services.mainView); }

    // Whether a screen of a later feature is part of this build, so that its host shows the placeholder
    // instead of a load error until it is.
    Q_INVOKABLE static bool hasScreen(const QUrl& address);
};

struct InboxControllerForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::InboxController)
    QML_ANONYMOUS
};

struct InboxViewModelForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::InboxViewModel)
    QML_NAMED_ELEMENT(InboxViewModel)
    QML_UNCREATABLE("The inbox controller makes its model")
};

struct UnreadFeedViewModelForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::UnreadFeedViewModel)
    QML_NAMED_ELEMENT(UnreadFeedViewModel)
    QML_UNCREATABLE("The main view makes the unread feed")
};

struct ConversationListModelForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::ConversationListModel)
    QML_ANONYMOUS
};

