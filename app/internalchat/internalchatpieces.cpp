/*
 * Translates between the values QML holds and the internal chat's rules, handing back strings,
 * lists and maps. Methods about one message take its id and look it up through messageOf() at each
 * call, so a message that has gone since is an ordinary case. Addresses are parsed strictly before
 * they are shown or opened. Nothing is kept between calls.
 */
#include "internalchatpieces.h"

#include "engine/engineservices.h"
#include "formatting/format.h"
#include "identity/browseropener.h"
#include "internalchat/bubblerules.h"
#include "internalchat/clipboardpictures.h"
#include "internalchat/internalchatviewmodel.h"
#include "internalchat/memberssheetrules.h"
#include "internalchat/mentionstyle.h"
#include "media/mediadownload.h"
#include "theme/theme.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJSValue>

using namespace Qt::StringLiterals;
using namespace marovelle;

namespace {

// Searches from the front and returns a copy, so the caller does not depend on the chat's list
// afterwards. A null chat gives nullopt just as an unknown id does, so a found message also proves
// that the chat is not null.
std::optional<InternalMessage> messageOf(InternalChatViewModel* chat, const QString& id)
{
    if (!chat)
        return std::nullopt;
    for (const InternalMessage& m : chat->messages()) {
        if (m.id == id)
            return m;
    }
    return std::nullopt;
}

} // namespace

QColor InternalChatPieces::orange()
{
    return Theme::named(Theme::Named::Orange);
}

double InternalChatPieces::replyThreshold()
{
    return InternalBubbleRules::replyThreshold;
}

double InternalChatPieces::dragStart()
{
    return InternalBubbleRules::dragStart;
}

QString InternalChatPieces::mentionHtml(const QString& content, const QVariant& mentions, bool mine,
                                        const QString& myId)
{
    // A JavaScript array can arrive wrapped in a QJSValue and is unwrapped first; a list made in
    // C++ is taken as it is.
    const QVariantList entries = mentions.metaType() == QMetaType::fromType<QJSValue>()
                                     ? mentions.value<QJSValue>().toVariant().toList()
                                     : mentions.toList();
    QList<InternalMessage::Mention> list;
    for (const QVariant& entry : entries) {
        const QVariantMap map = entry.toMap();
        // A missing key reads as an empty string, so an incomplete entry is still passed on to
        // MentionStyle, not dropped.
        list.append({map.value(u"userId"_s).toString(), map.value(u"name"_s).toString()});
    }
    return MentionStyle::html(content, list, mine, myId);
}

QVariantList InternalChatPieces::menuItems(InternalChatViewModel* chat, const QString& messageId)
{
    const std::optional<InternalMessage> message = messageOf(chat, messageId);
    if (!message)
        return {};
    QVariantList items;
    // The chat may be used without a check here, because messageOf() finds nothing in a null one.
    for (const InternalBubbleRules::MenuItem& item : InternalBubbleRules::menu(*message, chat->myId())) {
        // The keys are what QML reads, and a key that does not match reads as undefined there
        // without an error. The action goes out as its name, not as the enum's number.
        items.append(QVariantMap{{u"action"_s, InternalBubbleRules::actionName(item.action)},
                                 {u"title"_s, item.title},
                                 {u"symbol"_s, item.symbol},
                                 {u"destructive"_s, item.destructive}});
    }
    return items;
}

QStringList InternalChatPieces::paletteTitles(InternalChatViewModel* chat, const QString& messageId)
{
    const std::optional<InternalMessage> message = messageOf(chat, messageId);
    // An unknown message still gets its titles, with no reaction of mine passed in. The condition
    // also keeps myId() from being called on a null chat.
    return InternalBubbleRules::paletteTitles(message ? message->myReaction(chat->myId()) : std::nullopt);
}

QStringList InternalChatPieces::palette()
{
    return InternalReaction::palette();
}

// The caller keeps the running offset and passes it in as `current`, since nothing is remembered
// here between two moves.
double InternalChatPieces::dragOffset(double current, double dx, double dy, bool deleted, bool system)
{
    return InternalBubbleRules::dragOffset(current, dx, dy, deleted, system);
}

bool InternalChatPieces::repliesOnRelease(double offset)
{
    return InternalBubbleRules::repliesOnRelease(offset);
}

QVariantMap InternalChatPieces::membersLayout(bool isGroup, bool isAdmin, int memberCount)
{
    const MembersSheetLayout layout = MembersSheetLayout::of(isGroup, isAdmin, memberCount);
    return {{u"title"_s, layout.title},
            {u"management"_s, layout.management},
            {u"membersHeader"_s, layout.membersHeader},
            {u"leave"_s, layout.leave},
            {u"footer"_s, layout.footer}};
}

bool InternalChatPieces::memberSwipes(bool isGroup, bool isAdmin, bool ownRow)
{
    return MembersSheetLayout::swipeActions(isGroup, isAdmin, ownRow);
}

QString InternalChatPieces::roleActionTitle(const QString& role)
{
    return MembersSheetLayout::roleActionTitle(role);
}

QStringList InternalChatPieces::validImageUrls(const QStringList& urls)
{
    QStringList valid;
    for (const QString& url : urls) {
        // Strict parsing refuses what tolerant parsing would repair, such as the stray percent
        // sign in "a%zz.png". Only the form is checked: a relative "a.png" passes. Of "a.png", an
        // empty string and "a%zz.png", only the first is kept.
        if (!url.isEmpty() && QUrl(url, QUrl::StrictMode).isValid())
            valid.append(url);
    }
    return valid;
}

QString InternalChatPieces::fileLink(const QString& mediaUrl)
{
    // The text is returned as it came, not as QUrl would write it.
    return isFetchableMediaURL(QUrl(mediaUrl, QUrl::StrictMode)) ? mediaUrl : QString();
}

bool InternalChatPieces::openFile(const QString& mediaUrl) const
{
    const QString link = fileLink(mediaUrl);
    EngineServices* services = EngineServices::of(this);
    // The order matters: `services` is tested before its browser is read. The address is checked
    // here again, so a caller that skipped fileLink() cannot open one it refuses.
    if (link.isEmpty() || !services || !services->browser)
        return false;
    return services->browser->open(QUrl(link, QUrl::StrictMode));
}

QString InternalChatPieces::clock(const QDateTime& time)
{
    return Format::clock(time);
}

void InternalChatPieces::copyText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

void InternalChatPieces::copyImage(const QString& url)
{
    ClipboardPictures::beginCopyImage(url);
}
