/*
 * Turns the messages of one chat into what the chat's rows draw. setChat() binds the model to a
 * chat view model and follows its message list; from then on the overridden hooks answer by
 * message index, reading through at() from the chat itself. messageData() joins the message with
 * facts held by the chat: the member's own id, the names and photos of users, and whether it is a
 * group. Those facts can change while the messages stay the same, so the chat's signals refresh
 * all rows. The hooks that read a message need a chat to be set.
 */
#include "internalmessagerowmodel.h"

#include "internalchatviewmodel.h"
#include "mentionstyle.h"

#include <QUrl>
#include <QVariantMap>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

// What the bubble's parts show: a picture at a valid address, a file's link only to the web.
bool isImageAddress(const QString& url)
{
    // Strict parsing refuses malformed text but asks for no scheme, so a relative path such as
    // "a/b.png" passes here while isWebAddress() turns it away.
    return !url.isEmpty() && QUrl(url, QUrl::StrictMode).isValid();
}

bool isWebAddress(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"https"_s || scheme == u"http"_s);
}

} // namespace

void InternalMessageRowModel::setChat(InternalChatViewModel* chat)
{
    // The old chat must be let go before m_chat changes: its signals would otherwise run the
    // handlers below against the new chat, and setting the same chat twice would connect it twice.
    if (m_chat)
        disconnect(m_chat, nullptr, this, nullptr);
    m_chat = chat;
    if (chat) {
        // The kind of chat and the names come with the detail and the pages' users.
        connect(chat, &InternalChatViewModel::detailChanged, this, [this] {
            // The group flag goes first, because the rows refreshed by touchAll() read it to
            // decide whether a sender's name is shown.
            setGroup(m_chat->isGroup());
            touchAll();
        });
        connect(chat, &InternalChatViewModel::usersChanged, this, &InternalMessageRowModel::touchAll);
        setGroup(chat->isGroup());
    }
    // Following the list comes last, when m_chat and the group flag already belong to the new
    // chat, so a row asked for from here on is built from the right one.
    follow(chat ? chat->messageModel() : nullptr);
}

const InternalMessage& InternalMessageRowModel::at(qsizetype i) const
{
    // Neither the chat nor the index is checked: the caller must have a chat set and pass an index
    // within its messages.
    return m_chat->messages()[i];
}

bool InternalMessageRowModel::joins(qsizetype i) const
{
    // Tells whether message i and the one after it belong to one run, so i must not be the last
    // index. With senders A, A, B, joins(0) is true and joins(1) is false. Two messages that both
    // lack a sender compare as equal and join, unless the first is a system notice.
    return !at(i).isSystem() && at(i).senderId == at(i + 1).senderId;
}

QString InternalMessageRowModel::kindAt(qsizetype i) const
{
    if (at(i).isSystem())
        return u"system"_s;
    return at(i).isReminder() ? u"reminder"_s : u"bubble"_s;
}

ChatBubbleRules::MenuFacts InternalMessageRowModel::menuFacts(const InternalMessage& message, const QString& myId)
{
    ChatBubbleRules::MenuFacts facts;
    facts.gone = message.isDeleted();
    facts.isText = message.type == u"text";
    facts.hasImage = message.type == u"image" && !message.imageUrls().isEmpty();
    facts.hasCaption = message.type == u"image" && !message.content.isEmpty();
    // A message without a sender is nobody's own, so it cannot be deleted whatever myId holds.
    facts.canDelete = message.senderId && *message.senderId == myId;
    facts.reactFirst = true;
    return facts;
}

ChatBubbleRules::MenuFacts InternalMessageRowModel::menuFactsAt(qsizetype i) const
{
    return menuFacts(at(i), m_chat->myId());
}

std::optional<QString> InternalMessageRowModel::myReactionAt(qsizetype i) const
{
    return at(i).myReaction(m_chat->myId());
}

QVariant InternalMessageRowModel::messageData(qsizetype i, const ChatRow& row, int role) const
{
    const InternalMessage& m = at(i);
    const auto& reply = m.replyTo;
    const auto& reminder = m.reminder;
    switch (role) {
    case SenderIdRole: return optionalValue(m.senderId);
    case TypeRole: return m.type;
    case Qt::DisplayRole:
    case ContentRole: return m.content;
    case MediaUrlRole: return optionalValue(m.mediaUrl);
    case ImageUrlsRole: return QStringList(m.imageUrls());
    case FileNameRole: return optionalValue(m.fileName);
    case ReplyToIdRole: return reply ? optionalValue(reply->messageId) : QVariant();
    case ReplyToSenderIdRole: return reply ? optionalValue(reply->senderId) : QVariant();
    case ReplyToPreviewRole: return reply ? optionalValue(reply->preview) : QVariant();
    case ReplyToDeletedRole: return reply && reply->deleted.value_or(false);
    case HasQuoteRole: return reply.has_value();
    case ReminderTitleRole: return reminder ? QVariant(reminder->title) : QVariant();
    case ReminderDescriptionRole: return reminder ? optionalValue(reminder->description) : QVariant();
    case ReminderRepeatTextRole: return reminder ? optionalValue(reminder->repeatText) : QVariant();
    case IsDeletedRole: return m.isDeleted();
    case ReactionsRole: {
        QVariantList reactions;
        for (const InternalMessage::Reaction& r : m.reactions.value_or(QList<InternalMessage::Reaction>{})) {
            // "mine" compares the choosers with the member's id on each read, so a changed
            // reaction list needs no separate flag to be kept in step.
            reactions.append(QVariantMap{{u"emoji"_s, r.emoji},
                                         {u"count"_s, int(r.userIds.size())},
                                         {u"userIds"_s, QStringList(r.userIds)},
                                         {u"mine"_s, r.userIds.contains(m_chat->myId())}});
        }
        return reactions;
    }
    case MentionsRole: {
        QVariantList mentions;
        for (const InternalMessage::Mention& mention : m.mentions.value_or(QList<InternalMessage::Mention>{}))
            mentions.append(QVariantMap{{u"userId"_s, mention.userId}, {u"name"_s, mention.name}});
        return mentions;
    }
    // This one stays true for the member's own bubble at the start of a run in a group, while
    // ShowsSenderNameRole below has the same conditions but is false there.
    case ShowNameRole: return isGroup() && row.first && !m.isSystem() && !m.isReminder();
    case CreatorRole:
        // The creator is looked up only for a message typed as a reminder; reminder details
        // carried by another type give "".
        return m.isReminder() && reminder && reminder->createdBy ? m_chat->name(reminder->createdBy) : QString();
    case MineRole: return mine(m);
    case SenderNameRole: return m_chat->name(m.senderId.value_or(QString()));
    case AvatarUrlRole: return m_chat->photoUrl(m.senderId.value_or(QString()));
    case ShowsSenderNameRole: return isGroup() && row.first && !m.isSystem() && !m.isReminder() && !mine(m);
    case QuoteTitleRole: return reply ? m_chat->name(reply->senderId.value_or(QString())) : QString();
    case QuoteTextRole:
        // The deleted flag is tested before the preview, so a quote of a deleted message shows the
        // notice even if a preview still came with it.
        if (reply && reply->deleted.value_or(false))
            return u"Tin nhắn đã bị xóa"_s;
        return reply ? reply->preview.value_or(QString()) : QString();
    case BodyTextRole: return m.content; // plain text: the row draws its mentions' runs over it
    case TextHighlightsRole: return mentionHighlights(m);
    case CornersRole: return QVariantList{18, 18, 18, 18};
    case FooterTextRole: return clockAt(i); // every bubble shows its time
    case AttachmentRole: // "deleted", "images", "file" or ""
        if (m.isDeleted())
            return u"deleted"_s;
        if (m.type == u"image") {
            const QList<QString> urls = m.imageUrls();
            return std::any_of(urls.cbegin(), urls.cend(), isImageAddress) ? u"images"_s : QString();
        }
        return m.type == u"file" && isWebAddress(m.mediaUrl.value_or(QString())) ? u"file"_s : QString();
    case FramedRole: return !m.isDeleted(); // a deleted message has an outline of its own
    // An image or file shows text only when it has some. An image with content "" gives false, one
    // with "hello" gives true, and a text message gives true even when empty; deletion hides the
    // text in each case.
    case ShowsTextRole: return !m.isDeleted() && ((m.type != u"image" && m.type != u"file") || !m.content.isEmpty());
    // ReactionsRole still returns the list of a deleted message; this flag is what tells the row
    // not to show it.
    case HasReactionsRole: return !m.isDeleted() && !m.reactions.value_or(QList<InternalMessage::Reaction>{}).isEmpty();
    default: return {};
    }
}

bool InternalMessageRowModel::mine(const InternalMessage& message) const
{
    return message.senderId && *message.senderId == m_chat->myId();
}

QVariantList InternalMessageRowModel::mentionHighlights(const InternalMessage& message) const
{
    QVariantList runs;
    // The positions refer to message.content, which BodyTextRole returns unchanged, so they fit
    // the drawn text. For "hi @An" with a mention named "An" there is one run, start 3 and length
    // 3. Altering the text in one place only would shift the highlights.
    const QList<MentionSpan> spans = MentionStyle::spans(
        message.content, message.mentions.value_or(QList<InternalMessage::Mention>{}), mine(message), m_chat->myId());
    for (const MentionSpan& span : spans)
        runs.append(QVariantMap{{u"start"_s, span.start},
                                {u"length"_s, span.length},
                                {u"color"_s, MentionStyle::textColor(span.tone)},
                                {u"background"_s, MentionStyle::backgroundColor(span.tone)}});
    return runs;
}

QHash<int, QByteArray> InternalMessageRowModel::messageRoleNames() const
{
    // Covers the roles of this class's own enum. Others answered by messageData(), such as
    // FooterTextRole, are declared outside it. A new role here needs an enum value, a case and a
    // name.
    return {{SenderIdRole, "senderId"},
            {TypeRole, "type"},
            {ImageUrlsRole, "imageUrls"},
            {FileNameRole, "fileName"},
            {ReplyToIdRole, "replyToId"},
            {ReplyToSenderIdRole, "replyToSenderId"},
            {ReplyToPreviewRole, "replyToPreview"},
            {ReplyToDeletedRole, "replyToDeleted"},
            {ReminderTitleRole, "reminderTitle"},
            {ReminderDescriptionRole, "reminderDescription"},
            {ReminderRepeatTextRole, "reminderRepeatText"},
            {IsDeletedRole, "isDeleted"},
            {ReactionsRole, "reactions"},
            {MentionsRole, "mentions"},
            {ShowNameRole, "showName"},
            {CreatorRole, "creator"},
            {AvatarUrlRole, "avatarUrl"},
            {TextHighlightsRole, "textHighlights"}};
}

} // namespace marovelle
