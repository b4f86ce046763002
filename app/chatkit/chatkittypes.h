#pragma once

#include "chat/chatbubblerules.h"
#include "chat/chatcomposerstate.h"
#include "chat/chatlistcontroller.h"
#include "chat/chatscreencontroller.h"

#include <QObject>
#include <QQmlEngine>
#include <QVariantList>

// What both chats' bubbles read of the kit's rules. The menu itself comes with each row ("menuActions",
// "deleteTitle", "reactionPalette", "paletteTitles"): a bubble only turns it into items.
class ChatKit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The swipe to reply: how far a bubble must be dragged to reply, and how far before it moves at all.
    Q_PROPERTY(double replyThreshold READ replyThreshold CONSTANT)
    Q_PROPERTY(double dragStart READ dragStart CONSTANT)

public:
    using QObject::QObject;

    static double replyThreshold() { return marovelle::ChatBubbleRules::replyThreshold; }
    static double dragStart() { return marovelle::ChatBubbleRules::dragStart; }

    // {action, title, destructive} for each action of a row's menu, in its order.
    Q_INVOKABLE static QVariantList menuItems(const QStringList& actions, const QString& deleteTitle)
    {
        QVariantList items;
        for (const QString& action : actions) {
            items.append(QVariantMap{{QStringLiteral("action"), action},
                                     {QStringLiteral("title"), menuTitle(action, deleteTitle)},
                                     {QStringLiteral("destructive"), marovelle::ChatBubbleRules::isDestructive(action)}});
        }
        return items;
    }
    Q_INVOKABLE static QString menuTitle(const QString& action, const QString& deleteTitle)
    {
        return marovelle::ChatBubbleRules::menuTitle(action, deleteTitle);
    }

    // The bubble's offset as the drag goes on (`swipes`: the row offers a reply), and whether letting go
    // there replies.
    Q_INVOKABLE static double dragOffset(double current, double dx, double dy, bool swipes)
    {
        return marovelle::ChatBubbleRules::dragOffset(current, dx, dy, swipes);
    }
    Q_INVOKABLE static bool repliesOnRelease(double offset) { return marovelle::ChatBubbleRules::repliesOnRelease(offset); }
};

// The bases of both chats' screen and list controllers, which QML reaches through each chat's own type.
struct ChatScreenControllerForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::ChatScreenController)
    QML_ANONYMOUS
};

struct ChatListControllerForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::ChatListController)
    QML_ANONYMOUS
};

// What both chats' composers bind to; each chat screen makes one per open chat.
struct ChatComposerStateForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::ChatComposerState)
    QML_NAMED_ELEMENT(ChatComposerState)
};
