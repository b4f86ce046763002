#pragma once

#include "internalchat/internalchatviewmodel.h"

#include <QColor>
#include <QObject>
#include <QQmlEngine>
#include <QVariantList>

// The rules and platform actions that the internal chat's bubbles, composer and sheets reach from QML: the
// mention styling, a message's menu and reaction palette, the swipe to reply, the members sheet's layout,
// the message's addresses, and the clipboard and browser. The rules themselves live in core/internalchat.
class InternalChatPieces : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor orange READ orange CONSTANT)
    Q_PROPERTY(double replyThreshold READ replyThreshold CONSTANT)
    Q_PROPERTY(double dragStart READ dragStart CONSTANT)

public:
    using QObject::QObject;

    static QColor orange();
    static double replyThreshold();
    static double dragStart();

    // The content as rich text with its mentions ({userId, name} each) highlighted, every character of the
    // message escaped; empty when nothing is highlighted (show the content as plain text then). The mentions
    // come as a plain QVariant: Qt 6.4's compiled bindings hand a `var` list to a QVariantList parameter as an
    // empty list.
    Q_INVOKABLE static QString mentionHtml(const QString& content, const QVariant& mentions, bool mine,
                                           const QString& myId);
    // The menu of a loaded message: {action, title, symbol, destructive} each; empty for a deleted one.
    Q_INVOKABLE static QVariantList menuItems(marovelle::InternalChatViewModel* chat, const QString& messageId);
    // The palette entries' titles, my reaction's marked.
    Q_INVOKABLE static QStringList paletteTitles(marovelle::InternalChatViewModel* chat, const QString& messageId);
    Q_INVOKABLE static QStringList palette();
    Q_INVOKABLE static double dragOffset(double current, double dx, double dy, bool deleted, bool system);
    Q_INVOKABLE static bool repliesOnRelease(double offset);

    // {title, management, membersHeader, leave, footer}
    Q_INVOKABLE static QVariantMap membersLayout(bool isGroup, bool isAdmin, int memberCount);
    Q_INVOKABLE static bool memberSwipes(bool isGroup, bool isAdmin, bool ownRow);
    Q_INVOKABLE static QString roleActionTitle(const QString& role);

    // The image addresses that are valid URLs, in order.
    Q_INVOKABLE static QStringList validImageUrls(const QStringList& urls);
    // The file's address when it may be opened (http or https); else empty, and the bubble shows no link.
    Q_INVOKABLE static QString fileLink(const QString& mediaUrl);
    // Hands an http or https address to the desktop's browser; false when it is none or nothing opened it.
    Q_INVOKABLE bool openFile(const QString& mediaUrl) const;

    // A message's send time, hour and minute ("09:05").
    Q_INVOKABLE static QString clock(const QDateTime& time);

    Q_INVOKABLE static void copyText(const QString& text);
    // "Sao chép ảnh": runs on after the menu and the row are gone; silent on any failure.
    Q_INVOKABLE static void copyImage(const QString& url);
};
