#include "messagebubblerules.h"

#include "chat/chatcomposerrules.h"

#include <QTextBoundaryFinder>

using namespace Qt::StringLiterals;

namespace marovelle {

std::optional<QUrl> MessageBubbleRules::mediaAddress(const Message& message)
{
    if (!message.mediaUrl || message.mediaUrl->isEmpty())
        return std::nullopt;
    const QUrl url(*message.mediaUrl, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        return std::nullopt;
    return url;
}

bool MessageBubbleRules::opensOutside(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return (scheme == u"https" || scheme == u"http") && !url.host().isEmpty();
}

MessageBubbleRules::Body MessageBubbleRules::body(const Message& message)
{
    const QString& type = message.messageType;
    if (type == u"image")
        return mediaAddress(message) ? Body::Picture : Body::Text;
    if (type == u"video" || type == u"file" || type == u"audio") {
        const std::optional<QUrl> url = mediaAddress(message);
        return url && opensOutside(*url) ? Body::Link : Body::Text;
    }
    if (type == u"call")
        return Body::Call;
    if (message.metadata && message.metadata->bankAmount && *message.metadata->bankAmount > 0)
        return Body::BankCard;
    return Body::Text;
}

bool MessageBubbleRules::isBarePicture(const Message& message)
{
    const bool quoted = message.metadata && message.metadata->replyToPreview;
    return message.isImage() && !quoted;
}

QString MessageBubbleRules::linkSymbol(const Message& message)
{
    if (message.messageType == u"video")
        return u"play.rectangle"_s;
    if (message.messageType == u"audio")
        return u"waveform"_s;
    return u"doc"_s;
}

QString MessageBubbleRules::fileLabel(const Message& message, const QUrl& url)
{
    if (!message.content.isEmpty() && message.content != message.mediaUrl.value_or(QString()))
        return message.content;
    const QString name = url.fileName();
    return name.isEmpty() ? u"Tệp đính kèm"_s : name;
}

QString MessageBubbleRules::callText(const Message& message)
{
    return message.content.isEmpty() ? u"Cuộc gọi"_s : message.content;
}

QString MessageBubbleRules::shownText(const QString& content)
{
    // Every user-perceived character is at least one UTF-16 unit.
    if (content.size() <= maxShownCharacters)
        return content;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, content);
    int characters = 0;
    qsizetype cut = -1;
    while (finder.toNextBoundary() >= 0) {
        ++characters;
        if (characters == maxShownCharacters)
            cut = finder.position();
        if (characters > maxShownCharacters)
            return content.left(cut) + u"…\n(đã rút gọn, giữ để sao chép đầy đủ)"_s;
    }
    return content;
}

QString MessageBubbleRules::reactionsAccessibleName(const QList<MessageReaction>& reactions)
{
    QStringList items;
    for (const MessageReaction& reaction : reactions)
        items.append(reaction.emoji() + u' ' + reaction.reactorName.value_or(QString()));
    return u"Cảm xúc: "_s + items.join(u", "_s);
}

MessageBubbleRules::Footer MessageBubbleRules::footer(const Message& message, bool lastInRun,
                                                      const std::optional<QString>& statusText)
{
    if (message.status == MessageStatus::Failed)
        return Footer::Retry;
    if (lastInRun || statusText)
        return Footer::Info;
    return Footer::None;
}

QString MessageBubbleRules::quoteTitle(const Message& message)
{
    if (message.metadata && message.metadata->replyToSenderName)
        return *message.metadata->replyToSenderName;
    return u"Tin nhắn gốc"_s;
}

ChatBubbleRules::MenuFacts MessageBubbleRules::menuFacts(const Message& message, bool canReply)
{
    ChatBubbleRules::MenuFacts facts;
    facts.pending = message.isPending;
    facts.canReply = facts.canReact = canReply;
    facts.isText = message.messageType == u"text";
    facts.canDelete = !message.isPending;
    return facts;
}

QVariantList MessageBubbleRules::reactionPills(const QList<MessageReaction>& reactions)
{
    QVariantList pills;
    for (const auto& [emoji, count] : MessageReaction::grouped(reactions))
        pills.append(QVariantMap{{u"emoji"_s, emoji}, {u"count"_s, count >= 2 ? QString::number(count) : QString()}});
    return pills;
}

const QList<QString>& MessageBubbleRules::palette()
{
    static const QList<QString> emoji{u"❤️"_s, u"👍"_s, u"😆"_s, u"😮"_s, u"😢"_s, u"😡"_s};
    return emoji;
}

QString MessageBubbleRules::replyTitle(const Message& quoted, const QString& displayName)
{
    QString name;
    if (quoted.isFromAgent())
        name = u"chính bạn"_s;
    else if (quoted.metadata && quoted.metadata->senderName)
        name = *quoted.metadata->senderName;
    else
        name = displayName;
    return u"Đang trả lời "_s + name;
}

QString MessageBubbleRules::replyPreview(const Message& quoted)
{
    if (quoted.messageType == u"text")
        return ChatComposerRules::oneLine(quoted.content);
    if (quoted.messageType == u"image")
        return u"[Hình ảnh]"_s;
    return u"[Tệp đính kèm]"_s;
}

} // namespace marovelle
