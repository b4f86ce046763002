/*
 * Keeps display rows in step with a source list of messages: signals that name a range go through
 * replaceMessages(), the others through rebuild(). Both build rows with chatRowsBetween(), hand
 * them to the base model and then renew m_messageRows, the map from message to row that the next
 * change reads as the old state. data() answers from the stored rows, asks the bubble rules for
 * what is derived, and takes clock texts from the same cache of local times that the separators
 * use.
 */
#include "chatrowmodel.h"

#include "messagebubblerules.h"
#include "messagelistmodel.h"
#include "foundation/clock.h"
#include "formatting/format.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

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
    case MessageBubbleRules::Body::Link: return MessageBubbleRules::fileLabel(m, *MessageBubbleRules::mediaAddress(m));
    case MessageBubbleRules::Body::Call: return MessageBubbleRules::callText(m);
    case MessageBubbleRules::Body::BankCard: return m.content;
    case MessageBubbleRules::Body::Picture:
    case MessageBubbleRules::Body::Text: break;
    }
    return MessageBubbleRules::shownText(m.content);
}

} // namespace

ChatRowModel::ChatRowModel(QObject* parent) : RecordListModel(parent), m_clock(&Clock::system()) {}

void ChatRowModel::setSource(MessageListModel* source)
{
    if (m_source == source)
        return;
    // Without this, a list no longer shown would still drive replaceMessages(), and its indexes
    // would be applied to the new source.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    m_local.clear();
    if (m_source) {
        // Each change names the messages it touched: their rows and their neighbours' are made again. The
        // list's indexes are those after the change, the old ones are still in m_messageRows.
        connect(m_source, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
            // Inserting two messages at 4 and 5 into a list of 10 replaces old messages 3 and 4 by
            // new messages 3 to 6. Inserting one at the end, at 10, replaces old 9 by new 9 and
            // 10, both ends being cut to the list sizes.
            replaceMessages(std::max(first - 1, 0), std::min<qsizetype>(first + 1, m_messageRows.size()),
                            std::min<qsizetype>(last + 2, m_source->rowCount()));
        });
        connect(m_source, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex&, int first, int last) {
            // Removing 4 and 5 from a list of 10 replaces old messages 3 to 6 by new 3 and 4, the
            // two that have just become neighbours and may now share a run or need a separator.
            replaceMessages(std::max(first - 1, 0), std::min<qsizetype>(last + 2, m_messageRows.size()),
                            std::min<qsizetype>(first + 1, m_source->rowCount()));
        });
        connect(m_source, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& top, const QModelIndex& bottom) {
                    // The count is unchanged, so one end serves for both lists: a change of
                    // message 4 remakes 3 to 5.
                    const qsizetype end = std::min<qsizetype>(bottom.row() + 2, m_source->rowCount());
                    replaceMessages(std::max(top.row() - 1, 0), end, end);
                });
        const auto follow = [this] { rebuild(); };
        connect(m_source, &QAbstractItemModel::rowsMoved, this, follow);
        connect(m_source, &QAbstractItemModel::modelReset, this, follow);
        connect(m_source, &QAbstractItemModel::layoutChanged, this, follow);
    }
    rebuild();
}

void ChatRowModel::setGroup(bool group)
{
    if (m_group == group)
        return;
    m_group = group;
    Q_EMIT isGroupChanged();
    // Only ShowsSenderNameRole depends on the group flag in data(). The guard keeps an empty model
    // from announcing a range that ends at row -1.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0), index(rowCount() - 1), {ShowsSenderNameRole});
}

void ChatRowModel::setCanReply(bool canReply)
{
    if (m_canReply == canReply)
        return;
    m_canReply = canReply;
    Q_EMIT canReplyChanged();
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0), index(rowCount() - 1), {MenuActionsRole});
}

void ChatRowModel::rebuild()
{
    if (!m_source) {
        setRows({});
        m_messageRows.clear();
        m_statusTarget.reset();
        return;
    }
    const QList<Message>& messages = m_source->rows();
    m_statusTarget = chatStatusTarget(messages);
    setRows(chatRowsBetween(messages, 0, messages.size() - 1, true, m_statusTarget, m_clock->now(), m_zone,
                            [&](qsizetype i) { return localTime(messages[i]).day; }));
    m_messageRows.resize(messages.size());
    indexRows(0, 0);
}

// Converts on the first request for an id and again when that message's time has changed; an
// invalid time keeps an invalid day and an empty clock. The reference points into the hash, where
// a later insert may move the entry, so callers take the day or clock out at once.
const ChatRowModel::LocalTime& ChatRowModel::localTime(const Message& message) const
{
    auto it = m_local.find(message.id);
    if (it == m_local.end() || it->at != message.createdAt) {
        LocalTime time;
        time.at = message.createdAt;
        if (message.createdAt.isValid()) {
            const QDateTime local = message.createdAt.toTimeZone(m_zone);
            time.day = local.date();
            time.clock = local.toString(u"HH:mm"_s);
        }
        it = m_local.insert(message.id, std::move(time));
    }
    return *it;
}

// The order of steps matters: the row numbers of the old list are read from m_messageRows first,
// then the rows are exchanged, and only then is the map resized and renumbered. Rows outside the
// range stay valid because the callers widen the change by one message on each side.
void ChatRowModel::replaceMessages(qsizetype from, qsizetype oldEnd, qsizetype newEnd)
{
    const QList<Message>& messages = m_source->rows();
    // The first message's separator belongs to the range only from the top of the list: further down, the
    // messages on both sides of it are unchanged.
    const qsizetype firstRow = from == 0 ? 0 : rowOfMessage(from);
    // Inserting into an empty list gives from 0 and oldEnd 0; the empty range avoids looking up
    // message -1.
    const qsizetype endRow = oldEnd > from ? rowOfMessage(oldEnd - 1) + 1 : firstRow;
    const std::optional<QString> previousTarget = m_statusTarget;
    m_statusTarget = chatStatusTarget(messages);
    setRange(firstRow, endRow,
             chatRowsBetween(messages, from, newEnd - 1, from == 0, m_statusTarget, m_clock->now(), m_zone,
                             [&](qsizetype i) { return localTime(messages[i]).day; }));
    m_messageRows.resize(messages.size());
    // Renumbers down to the end, not just the exchanged rows, because a changed row count shifts
    // all that follow.
    indexRows(firstRow, from);
    if (previousTarget != m_statusTarget) {
        // The text can leave a row outside the range: with 9 messages, the text on 7 and a
        // customer's message at 8, a sent reply at 9 remakes only 8 and 9, so 7 is refreshed to
        // lose it. An id that was removed from the list is simply not found.
        for (const std::optional<QString>& id : {previousTarget, m_statusTarget}) {
            if (!id)
                continue;
            for (qsizetype i = messages.size() - 1; i >= 0; --i) {
                if (messages[i].id == *id) {
                    refreshMessageRow(i);
                    break;
                }
            }
        }
    }
}

// Without the separator flag exactly one row comes back, so constFirst() has a row to take and the
// separator above stays. m_messageRows must already be renumbered.
void ChatRowModel::refreshMessageRow(qsizetype message)
{
    const QList<Message>& messages = m_source->rows();
    const QList<ChatRow> row = chatRowsBetween(messages, message, message, false, m_statusTarget, m_clock->now(),
                                               m_zone, [&](qsizetype i) { return localTime(messages[i]).day; });
    setRow(rowOfMessage(message), row.constFirst());
}

// Expects m_messageRows to hold a place for each message and leaves the entries before fromMessage
// alone. Rows day, message, message, day, message give 1, 2, 4.
void ChatRowModel::indexRows(qsizetype fromRow, qsizetype fromMessage)
{
    const QList<ChatRow>& all = rows();
    qsizetype message = fromMessage;
    for (qsizetype r = fromRow; r < all.size(); ++r) {
        if (all[r].kind == ChatRow::Kind::Message)
            m_messageRows[message++] = r;
    }
}

QVariant ChatRowModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ChatRow& row = rows()[index.row()];
    const Message& m = row.message;
    const std::optional<MessageMetadata>& meta = m.metadata;
    switch (role) {
    case RowIdRole: return row.id;
    case KindRole: return row.kind == ChatRow::Kind::Day ? u"day"_s : u"message"_s;
    case DayLabelRole: return row.dayLabel;
    default: break;
    }
    // A separator's message is a default one, so the message roles end here with an empty value.
    if (row.kind == ChatRow::Kind::Day)
        return {};
    switch (role) {
    case MessageIdRole: return m.id;
    case IsAgentRole: return m.isFromAgent();
    case FirstRole: return row.first;
    case LastRole: return row.last;
    case StatusTextRole: return row.status.value_or(QString());
    case BodyRole: return bodyName(MessageBubbleRules::body(m));
    case TextRole:
    case Qt::DisplayRole: return bodyText(m);
    case ContentRole: return m.content;
    case MessageTypeRole: return m.messageType;
    case MediaUrlRole: return m.mediaUrl.value_or(QString());
    case LinkSymbolRole: return MessageBubbleRules::linkSymbol(m);
    case BankAmountTextRole:
        return meta && meta->bankAmount ? Format::money(*meta->bankAmount) : QString();
    case IsBarePictureRole: return MessageBubbleRules::isBarePicture(m);
    // The name appears once per run, on its first message, and not on the agent's side.
    case ShowsSenderNameRole:
        return m_group && !m.isFromAgent() && row.first && meta && meta->senderName.has_value();
    case SenderNameRole: return meta ? meta->senderName.value_or(QString()) : QString();
    case HasQuoteRole: return meta && meta->replyToPreview.has_value();
    case QuoteTitleRole: return MessageBubbleRules::quoteTitle(m);
    case QuoteTextRole: return meta ? meta->replyToPreview.value_or(QString()) : QString();
    case OrderIdRole: return meta ? meta->orderId.value_or(QString()) : QString();
    case OrderNumberRole: return meta ? meta->orderNumber.value_or(QString()) : QString();
    case ReactionTextsRole: return MessageBubbleRules::reactionTexts(m.reactions);
    case ReactionsNameRole: return MessageBubbleRules::reactionsAccessibleName(m.reactions);
    case IsPendingRole: return m.isPending;
    case FooterRole: return footerName(MessageBubbleRules::footer(m, row.last, row.status));
    case TimeTextRole: return row.last ? localTime(m).clock : QString();
    case CornersRole: {
        const auto c = ChatBubbleRules::corners(m.isFromAgent(), row.first, row.last);
        return QVariantList{c.topLeft, c.topRight, c.bottomRight, c.bottomLeft};
    }
    case MenuActionsRole: return ChatBubbleRules::menu(MessageBubbleRules::menuFacts(m, m_canReply));
    case DeleteTitleRole: return MessageBubbleRules::deleteTitle;
    case PaletteRole:
    case PaletteTitlesRole: return QStringList(MessageBubbleRules::palette());
    default: return {};
    }
}

// Replaces the default names, so Qt::DisplayRole has none here although data() answers it. QML
// delegates bind to these strings, so a renamed one must change there too.
QHash<int, QByteArray> ChatRowModel::roleNames() const
{
    return {{RowIdRole, "rowId"},
            {KindRole, "kind"},
            {DayLabelRole, "dayLabel"},
            {MessageIdRole, "messageId"},
            {IsAgentRole, "isAgent"},
            {FirstRole, "firstInRun"},
            {LastRole, "lastInRun"},
            {StatusTextRole, "statusText"},
            {BodyRole, "body"},
            {TextRole, "bodyText"},
            {ContentRole, "content"},
            {MessageTypeRole, "messageType"},
            {MediaUrlRole, "mediaUrl"},
            {LinkSymbolRole, "linkSymbol"},
            {BankAmountTextRole, "bankAmountText"},
            {IsBarePictureRole, "isBarePicture"},
            {ShowsSenderNameRole, "showsSenderName"},
            {SenderNameRole, "senderName"},
            {HasQuoteRole, "hasQuote"},
            {QuoteTitleRole, "quoteTitle"},
            {QuoteTextRole, "quoteText"},
            {OrderIdRole, "orderId"},
            {OrderNumberRole, "orderNumber"},
            {ReactionTextsRole, "reactionTexts"},
            {ReactionsNameRole, "reactionsName"},
            {IsPendingRole, "isPending"},
            {FooterRole, "footer"},
            {TimeTextRole, "timeText"},
            {CornersRole, "corners"},
            {MenuActionsRole, "menuActions"},
            {DeleteTitleRole, "deleteTitle"},
            {PaletteRole, "reactionPalette"},
            {PaletteTitlesRole, "paletteTitles"}};
}

} // namespace marovelle
