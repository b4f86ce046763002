/*
 * Turns each customer message into the values its bubble shows and decides how neighbouring
 * messages group. The base row model asks through the overrides: joins() says whether a message
 * and the next share a run, statusTarget() picks the message that carries the delivery text, and
 * messageData() answers roles from the message and the row's place in its run. Many of the rules
 * come from MessageBubbleRules; helpers here turn its enums into strings for the screen. Messages
 * are read from the source by index, so a source must be set before one is asked for.
 */
#include "customerrows.h"

#include "formatting/format.h"

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

// The switch names every case and has no default, so a compiler that checks enum switches can
// point out a new one; the return after it covers values outside the enum.
QString bodyName(MessageBubbleRules::Body body)
{
    switch (body) {
    case MessageBubbleRules::Body::Picture: return u"picture"_s;
    case MessageBubbleRules::Body::Link: return u"link"_s;
    case MessageBubbleRules::Body::Call: return u"call"_s;
    case MessageBubbleRules::Body::BankCard: return u"bank"_s;
    case MessageBubbleRules::Body::Text: return u"text"_s;
    }
    return u"text"_s;
}

QString footerName(MessageBubbleRules::Footer footer)
{
    switch (footer) {
    case MessageBubbleRules::Footer::None: return u"none"_s;
    case MessageBubbleRules::Footer::Retry: return u"retry"_s;
    case MessageBubbleRules::Footer::Info: return u"info"_s;
    }
    return u"none"_s;
}

QString bodyText(const Message& m)
{
    switch (MessageBubbleRules::body(m)) {
    // The address is taken without a check: body() must answer Link only for a message that has
    // one.
    case MessageBubbleRules::Body::Link: return MessageBubbleRules::fileLabel(m, *MessageBubbleRules::mediaAddress(m));
    case MessageBubbleRules::Body::Call: return MessageBubbleRules::callText(m);
    case MessageBubbleRules::Body::BankCard: return m.content;
    case MessageBubbleRules::Body::Picture:
    case MessageBubbleRules::Body::Text: break;
    }
    return MessageBubbleRules::shownText(m.content);
}

std::optional<QString> senderName(const Message& message)
{
    return message.metadata ? message.metadata->senderName : std::nullopt;
}

} // namespace

void CustomerRowModel::setCanReply(bool canReply)
{
    if (m_canReply == canReply)
        return;
    // Set before the rows are touched, because menuFactsAt() reads it when the menus are worked
    // out again.
    m_canReply = canReply;
    Q_EMIT canReplyChanged();
    touchAll();
}

std::optional<QString> CustomerRowModel::statusText(const std::optional<MessageStatus>& status)
{
    if (!status)
        return std::nullopt;
    switch (*status) {
    case MessageStatus::Sent: return u"Đã gửi"_s;
    case MessageStatus::Delivered: return u"Đã nhận"_s;
    case MessageStatus::Read: return u"Đã xem"_s;
    case MessageStatus::Failed: return std::nullopt;
    }
    return std::nullopt;
}

// Compares message i with the one after it, so i + 1 must be a valid index too. Two times 299 s
// apart can join; at exactly 300 s they do not.
bool CustomerRowModel::joins(qsizetype i) const
{
    const Message& a = at(i);
    const Message& b = at(i + 1);
    if (a.senderType != b.senderType || senderName(a) != senderName(b))
        return false;
    // An invalid day does not join, not even with another invalid one, which would compare equal.
    if (!dayAt(i).isValid() || dayAt(i) != dayAt(i + 1))
        return false;
    // Either order of the two times: a refresh may bring a message stamped a little before its predecessor.
    return std::abs(a.createdAt.msecsTo(b.createdAt)) < runGapSeconds * 1000;
}

ChatBubbleRules::MenuFacts CustomerRowModel::menuFactsAt(qsizetype i) const
{
    return MessageBubbleRules::menuFacts(at(i), m_canReply);
}

// The newest outgoing message the service has: a later pending or failed one leaves the text where it was.
std::optional<qsizetype> CustomerRowModel::statusTarget() const
{
    // Walks back from the end, where the newest message is. With outgoing messages sent, failed
    // and pending in that order, the last two are passed over and the sent one is the answer; if
    // none qualifies there is no target.
    const QList<Message>& messages = m_source->rows();
    for (qsizetype i = messages.size() - 1; i >= 0; --i) {
        if (messages[i].isFromAgent() && !messages[i].isPending && messages[i].status != MessageStatus::Failed)
            return i;
    }
    return std::nullopt;
}

QVariant CustomerRowModel::messageData(qsizetype i, const ChatRow& row, int role) const
{
    const Message& m = at(i);
    const std::optional<MessageMetadata>& meta = m.metadata;
    switch (role) {
    case MineRole: return m.isFromAgent();
    case BodyRole: return bodyName(MessageBubbleRules::body(m));
    // What the body shows as text: cut when long, a file's label, a call's text.
    case BodyTextRole:
    case Qt::DisplayRole: return bodyText(m);
    case ContentRole: return m.content;
    case MessageTypeRole: return m.messageType;
    case MediaUrlRole: return m.mediaUrl.value_or(QString());
    case LinkSymbolRole: return MessageBubbleRules::linkSymbol(m);
    case BankAmountTextRole:
        return meta && meta->bankAmount ? Format::money(*meta->bankAmount) : QString();
    case IsBarePictureRole: return MessageBubbleRules::isBarePicture(m);
    case ShowsSenderNameRole:
        // Only in a group, on the first bubble of a run from the other side, and only with a known
        // name.
        return isGroup() && !m.isFromAgent() && row.first && meta && meta->senderName.has_value();
    case SenderNameRole: return meta ? meta->senderName.value_or(QString()) : QString();
    case HasQuoteRole: return meta && meta->replyToPreview.has_value();
    case QuoteTitleRole: return MessageBubbleRules::quoteTitle(m);
    case QuoteTextRole: return meta ? meta->replyToPreview.value_or(QString()) : QString();
    case OrderIdRole: return meta ? meta->orderId.value_or(QString()) : QString();
    case OrderNumberRole: return meta ? meta->orderNumber.value_or(QString()) : QString();
    case ReactionTextsRole: return MessageBubbleRules::reactionTexts(m.reactions);
    case ReactionPillsRole: return MessageBubbleRules::reactionPills(m.reactions);
    case ReactionsNameRole: return MessageBubbleRules::reactionsAccessibleName(m.reactions);
    case IsPendingRole: return m.isPending;
    case FooterRole: return footerName(MessageBubbleRules::footer(m, row.last, row.status));
    // The run's last time and the delivery text, or the spinner while it goes, or the retry of a failed one.
    case FooterTextRole: {
        if (MessageBubbleRules::footer(m, row.last, row.status) != MessageBubbleRules::Footer::Info)
            return QString();
        QStringList parts;
        // The last message of a run at 14:05 with the status "Đã gửi" gives "14:05 · Đã gửi";
        // inside a run only "· Đã gửi" is left, and a pending message gets no delivery text.
        if (row.last)
            parts.append(clockAt(i));
        if (!m.isPending && row.status && !row.status->isEmpty())
            parts.append(u"· "_s + *row.status);
        return parts.join(u' ');
    }
    case FooterItemRole: {
        const MessageBubbleRules::Footer footer = MessageBubbleRules::footer(m, row.last, row.status);
        // Retry is tested first; an Info footer names an item only while the message is pending,
        // and otherwise the result is empty.
        return footer == MessageBubbleRules::Footer::Retry ? u"retry"_s
            : footer == MessageBubbleRules::Footer::Info && m.isPending ? u"pending"_s
                                                                         : QString();
    }
    case AttachmentRole: { // the body when it is no text: "picture", "link", "call", "bank"
        const MessageBubbleRules::Body body = MessageBubbleRules::body(m);
        return body == MessageBubbleRules::Body::Text ? QString() : bodyName(body);
    }
    case ShowsTextRole: return MessageBubbleRules::body(m) == MessageBubbleRules::Body::Text;
    case HasReactionsRole: return !MessageBubbleRules::reactionTexts(m.reactions).isEmpty();
    case FramedRole: return !MessageBubbleRules::isBarePicture(m); // a bare picture has none
    case CornersRole: {
        const auto c = ChatBubbleRules::corners(m.isFromAgent(), row.first, row.last);
        // Clockwise from the top left, an order that the reader of the list has to follow.
        return QVariantList{c.topLeft, c.topRight, c.bottomRight, c.bottomLeft};
    }
    default: return {};
    }
}

QHash<int, QByteArray> CustomerRowModel::messageRoleNames() const
{
    // Names just the roles this class declares, though messageData() also answers others, such as
    // MineRole, that are declared outside it.
    return {{BodyRole, "body"},
            {MessageTypeRole, "messageType"},
            {LinkSymbolRole, "linkSymbol"},
            {BankAmountTextRole, "bankAmountText"},
            {IsBarePictureRole, "isBarePicture"},
            {OrderIdRole, "orderId"},
            {OrderNumberRole, "orderNumber"},
            {ReactionTextsRole, "reactionTexts"},
            {ReactionPillsRole, "reactionPills"},
            {ReactionsNameRole, "reactionsName"},
            {IsPendingRole, "isPending"},
            {FooterRole, "footer"}};
}

} // namespace marovelle
