#pragma once

#include "internalchatclipboard.h"
#include "internalmemberslayout.h"
#include "internalmessagelinks.h"

#include "internalchat/memberssheetrules.h"
#include "theme/theme.h"

#include <QColor>
#include <QObject>
#include <QQmlEngine>
#include <QVariantList>

// The one name under which the internal chat's bubbles, composer and sheets reach the rules and platform
// actions they need. It holds nothing itself: each group is in the file of its job (internalmemberslayout.h,
// internalmessagelinks.h, internalchatclipboard.h), and the rules they present live in core/
// (MembersSheetLayout). The message menu and the mentions' rich text come with the chat's rows, the swipe to
// reply is the kit's (ChatKit).
class InternalChatPieces : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The members sheet's accent.
    Q_PROPERTY(QColor orange READ orange CONSTANT)

public:
    using QObject::QObject;

    static QColor orange() { return marovelle::Theme::named(marovelle::Theme::Named::Orange); }

    // {title, management, membersHeader, leave, footer}
    Q_INVOKABLE static QVariantMap membersLayout(bool isGroup, bool isAdmin, int memberCount)
    {
        return InternalMembersLayout::of(isGroup, isAdmin, memberCount);
    }
    Q_INVOKABLE static bool memberSwipes(bool isGroup, bool isAdmin, bool ownRow)
    {
        return marovelle::MembersSheetLayout::swipeActions(isGroup, isAdmin, ownRow);
    }
    Q_INVOKABLE static QString roleActionTitle(const QString& role)
    {
        return marovelle::MembersSheetLayout::roleActionTitle(role);
    }

    // The image addresses that are valid URLs, in order.
    Q_INVOKABLE static QStringList validImageUrls(const QStringList& urls)
    {
        return InternalMessageLinks::validImageUrls(urls);
    }
    // The file's address when it may be opened (http or https); else empty, and the bubble shows no link.
    Q_INVOKABLE static QString fileLink(const QString& mediaUrl) { return InternalMessageLinks::fileLink(mediaUrl); }
    // Hands an http or https address to the desktop's browser; false when it is none or nothing opened it.
    Q_INVOKABLE bool openFile(const QString& mediaUrl) const { return InternalMessageLinks::openFile(this, mediaUrl); }

    Q_INVOKABLE static void copyText(const QString& text) { InternalChatClipboard::copyText(text); }
    // "Sao chép ảnh": runs on after the menu and the row are gone; silent on any failure.
    Q_INVOKABLE static void copyImage(const QString& url) { InternalChatClipboard::copyImage(url); }
};
