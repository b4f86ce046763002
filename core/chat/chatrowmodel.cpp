/*
 * Turns a chat's list of messages into display rows: one row per message, plus day rows when days
 * are rows of their own. follow() connects to the source model; inserts, removals and edits go
 * through replaceMessages(), while moves, resets and layout changes go through rebuild(). Both
 * refresh two lookups, m_messageOf from id to message and m_messageRows from message to row, and
 * both need the first ready before the rows change. A row stores only what depends on its
 * neighbours, so data() finds the message through m_messageOf and asks the derived class for the
 * rest.
 */
#include "chatrowmodel.h"

#include "foundation/clock.h"
#include "formatting/format.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace marovelle {

// The list starts empty and stays so until the derived class calls follow(): building rows needs
// its pure virtual functions, which cannot run from this constructor.
ChatRowModel::ChatRowModel(bool daysAsRows, QString deleteTitle, QList<QString> palette, QObject* parent)
    : RecordListModel(parent), m_daysAsRows(daysAsRows), m_deleteTitle(std::move(deleteTitle)),
      m_palette(std::move(palette)), m_clock(&Clock::system())
{
}

// A cached entry is checked against the message's time but not against the zone, so the whole
// cache has to go. Labels already stored in the rows keep the old zone until rebuild().
void ChatRowModel::setZone(const QTimeZone& zone)
{
    m_zone = zone;
    m_local.clear();
}

void ChatRowModel::follow(QAbstractItemModel* messages)
{
    if (m_messages == messages)
        return;
    // Works for the lambdas below because each is connected with this as its context object.
    if (m_messages)
        disconnect(m_messages, nullptr, this, nullptr);
    m_messages = messages;
    m_local.clear();
    if (m_messages) {
        // Each change names the messages it touched: their rows and their neighbours' are made again. The
        // list's indexes are those after the change, the old ones are still in m_messageRows.
        connect(m_messages, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
            // Inserting messages 2 and 3 into a list of five replaces old messages [1, 3) by new
            // [1, 5): the two former neighbours are remade along with the new ones.
            replaceMessages(std::max(first - 1, 0), std::min<qsizetype>(first + 1, m_messageRows.size()),
                            std::min<qsizetype>(last + 2, messageCount()));
        });
        connect(m_messages, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex&, int first, int last) {
            // The mirror of an insert: removing messages 2 and 3 of seven replaces old [1, 5) by
            // new [1, 3), the two messages that now touch.
            replaceMessages(std::max(first - 1, 0), std::min<qsizetype>(last + 2, m_messageRows.size()),
                            std::min<qsizetype>(first + 1, messageCount()));
        });
        // A changed message reads differently even where its row's place in runs and days stays the same.
        connect(m_messages, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& top, const QModelIndex& bottom) {
                    const qsizetype end = std::min<qsizetype>(bottom.row() + 2, messageCount());
                    replaceMessages(std::max(top.row() - 1, 0), end, end);
                    Q_EMIT dataChanged(index(int(m_messageRows[top.row()])), index(int(m_messageRows[bottom.row()])));
                });
        // Rows that compare equal can still stand for messages whose content changed, so every row
        // is announced after the rebuild.
        const auto follow = [this] {
            rebuild();
            touchAll();
        };
        connect(m_messages, &QAbstractItemModel::rowsMoved, this, follow);
        connect(m_messages, &QAbstractItemModel::modelReset, this, follow);
        connect(m_messages, &QAbstractItemModel::layoutChanged, this, follow);
    }
    rebuild();
}

void ChatRowModel::setGroup(bool group)
{
    if (m_group == group)
        return;
    m_group = group;
    Q_EMIT isGroupChanged();
    touchAll();
}

// The old row is looked up before the id is replaced, but both rows are announced afterwards, so a
// view that reads back at once sees the new highlight. An id that is not listed gives -1, which
// touchRow() ignores.
void ChatRowModel::setFlashId(std::optional<QString> id)
{
    if (m_flashId == id)
        return;
    const int before = m_flashId ? indexOf(*m_flashId) : -1;
    m_flashId = std::move(id);
    touchRow(before);
    touchRow(m_flashId ? indexOf(*m_flashId) : -1);
    Q_EMIT flashIdChanged();
}

int ChatRowModel::indexOf(const QString& messageId) const
{
    const qsizetype message = m_messageOf.value(messageId, -1);
    return message < 0 ? -1 : int(m_messageRows[message]);
}

void ChatRowModel::touchAll()
{
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0), index(rowCount() - 1));
}

void ChatRowModel::touchRow(int row)
{
    if (row >= 0 && row < rowCount())
        Q_EMIT dataChanged(index(row), index(row));
}

void ChatRowModel::rebuild()
{
    const qsizetype count = messageCount();
    m_messageOf.clear();
    // The index and the status target come before setRows(): rowsBetween() compares ids with the
    // target, and views may read data() while the rows change. placeMessages() comes last because
    // it walks the finished rows.
    indexMessages(0);
    m_statusTarget = statusTargetId();
    setRows(rowsBetween(0, count - 1, true));
    placeMessages(0, 0);
}

void ChatRowModel::indexMessages(qsizetype from)
{
    for (qsizetype i = from, count = messageCount(); i < count; ++i)
        m_messageOf.insert(idAt(i), i);
}

std::optional<QString> ChatRowModel::statusTargetId() const
{
    const std::optional<qsizetype> target = messageCount() > 0 ? statusTarget() : std::nullopt;
    return target ? std::optional(idAt(*target)) : std::nullopt;
}

// Rows above firstRow must be unchanged, as their entries are kept. With day rows, two messages on
// different days give day, message, day, message, so m_messageRows becomes [1, 3].
void ChatRowModel::placeMessages(qsizetype firstRow, qsizetype firstMessage)
{
    m_messageRows.resize(messageCount());
    for (qsizetype r = firstRow, message = firstMessage; r < rowCount(); ++r) {
        if (!rows()[r].isDay)
            m_messageRows[message++] = r;
    }
}

// Converts again when the id is new or its time differs from the cached one. An invalid time
// leaves day and clock empty. The result refers into m_local, where a later call may insert, so
// copy what you need from it first.
const ChatRowModel::LocalTime& ChatRowModel::localTime(qsizetype i) const
{
    const QString id = idAt(i);
    const QDateTime at = timeAt(i);
    auto it = m_local.find(id);
    if (it == m_local.end() || it->at != at) {
        LocalTime time;
        time.at = at;
        if (at.isValid()) {
            const QDateTime local = at.toTimeZone(m_zone);
            time.day = local.date();
            time.clock = local.toString(u"HH:mm"_s);
        }
        it = m_local.insert(id, std::move(time));
    }
    return *it;
}

QList<ChatRow> ChatRowModel::rowsBetween(qsizetype first, qsizetype last, bool fromTop) const
{
    QList<ChatRow> rows;
    if (first > last)
        return rows;
    rows.reserve(last - first + 2);
    const QDateTime now = m_clock->now();
    const qsizetype count = messageCount();
    for (qsizetype i = first; i <= last; ++i) {
        ChatRow row;
        row.id = idAt(i);
        const QDate day = dayAt(i);
        // A message without a valid day always starts one, even after another such message.
        const bool startsDay = i == 0 || !day.isValid() || day != dayAt(i - 1);
        // When `first` starts a day but fromTop is false, neither branch runs: its day row already
        // stands above the range and is left alone.
        if (startsDay && !m_daysAsRows)
            row.dayLabel = Format::dayLabel(timeAt(i), now, m_zone);
        else if (startsDay && (i > first || fromTop)) {
            ChatRow day;
            day.id = u"day-"_s + row.id;
            day.isDay = true;
            day.dayLabel = Format::dayLabel(timeAt(i), now, m_zone);
            rows.append(std::move(day));
        }
        row.first = i == 0 || !joins(i - 1);
        // The bounds test comes first so that joins() is never asked about a message with no
        // successor.
        row.last = i + 1 >= count || !joins(i);
        if (m_statusTarget == row.id)
            row.status = statusTextAt(i);
        rows.append(std::move(row));
    }
    return rows;
}

void ChatRowModel::replaceMessages(qsizetype from, qsizetype oldEnd, qsizetype newEnd)
{
    // The first message's day row belongs to the range only from the top of the list: further down, the
    // messages on both sides of it are unchanged.
    const qsizetype firstRow = from == 0 ? 0 : m_messageRows[from];
    // Appending a fourth message to three of one day, with day rows, gives from 2, oldEnd 3,
    // newEnd 4. m_messageRows is still [1, 2, 3], so rows [3, 4) give way to two rows, for
    // messages 2 and 3. For an empty old list the range is empty.
    const qsizetype endRow = oldEnd > from ? m_messageRows[oldEnd - 1] + 1 : firstRow;
    // Old ids go before the new indexing, which puts back those still listed and shifts the later
    // ones; the other order would drop survivors. Day row ids are not keys here, so removing them
    // does nothing.
    for (qsizetype r = firstRow; r < endRow; ++r)
        m_messageOf.remove(rows()[r].id);
    indexMessages(from);

    const std::optional<QString> previousTarget = m_statusTarget;
    m_statusTarget = statusTargetId();
    setRange(firstRow, endRow, rowsBetween(from, newEnd - 1, from == 0));
    placeMessages(firstRow, from);
    // The delivery text can move between messages far outside the replaced range, so the row
    // losing it and the row gaining it are remade separately. This needs the positions
    // placeMessages() has just updated.
    if (previousTarget != m_statusTarget) {
        refreshMessageRow(previousTarget);
        refreshMessageRow(m_statusTarget);
    }
}

// Does nothing for an empty id or a message no longer listed, such as a former target that was
// just removed. Otherwise rowsBetween() without fromTop yields exactly one row.
void ChatRowModel::refreshMessageRow(const std::optional<QString>& id)
{
    const qsizetype message = id ? m_messageOf.value(*id, -1) : -1;
    if (message >= 0)
        setRow(m_messageRows[message], rowsBetween(message, message, false).constLast());
}

QVariant ChatRowModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ChatRow& row = rows()[index.row()];
    // These two roles need only the stored row, so they are answered for day rows too, and before
    // the message is looked up.
    if (role == RowIdRole)
        return row.id;
    if (role == DayLabelRole)
        return row.dayLabel;
    if (row.isDay)
        return role == KindRole ? QVariant(u"day"_s) : QVariant();
    // Nothing of a message whose list has gone (the chat closing before its rows do).
    const qsizetype i = m_messageOf.value(row.id, -1);
    if (i < 0 || i >= messageCount())
        return {};
    switch (role) {
    case KindRole: return kindAt(i);
    case ShowsDayRole: return !row.dayLabel.isEmpty();
    case MessageIdRole: return row.id;
    case CreatedAtRole: return timeAt(i);
    case FirstRole: return row.first;
    case LastRole: return row.last;
    case StatusTextRole: return row.status.value_or(QString());
    case TimeTextRole: return row.last ? localTime(i).clock : QString();
    case HighlightedRole: return m_flashId == row.id;
    case MenuActionsRole: return ChatBubbleRules::menu(menuFactsAt(i));
    case DeleteTitleRole: return m_deleteTitle;
    case PaletteRole: return QStringList(m_palette);
    case PaletteTitlesRole: return ChatBubbleRules::paletteTitles(m_palette, myReactionAt(i));
    // Roles from MineRole on are named in roleNames() but get their values from the derived class
    // here.
    default: return messageData(i, row, role);
    }
}

QHash<int, QByteArray> ChatRowModel::roleNames() const
{
    QHash<int, QByteArray> names{{RowIdRole, "rowId"},
                                 {KindRole, "kind"},
                                 {DayLabelRole, "dayLabel"},
                                 {ShowsDayRole, "showsDay"},
                                 {MessageIdRole, "messageId"},
                                 {CreatedAtRole, "createdAt"},
                                 {FirstRole, "firstInRun"},
                                 {LastRole, "lastInRun"},
                                 {StatusTextRole, "statusText"},
                                 {TimeTextRole, "timeText"},
                                 {HighlightedRole, "highlighted"},
                                 {MenuActionsRole, "menuActions"},
                                 {DeleteTitleRole, "deleteTitle"},
                                 {PaletteRole, "reactionPalette"},
                                 {PaletteTitlesRole, "paletteTitles"},
                                 {MineRole, "mine"},
                                 {ContentRole, "content"},
                                 {MediaUrlRole, "mediaUrl"},
                                 {SenderNameRole, "senderName"},
                                 {ShowsSenderNameRole, "showsSenderName"},
                                 {HasQuoteRole, "hasQuote"},
                                 {QuoteTitleRole, "quoteTitle"},
                                 {QuoteTextRole, "quoteText"},
                                 {BodyTextRole, "bodyText"},
                                 {CornersRole, "corners"},
                                 {AttachmentRole, "attachment"},
                                 {ShowsTextRole, "showsText"},
                                 {HasReactionsRole, "hasReactions"},
                                 {FramedRole, "framed"},
                                 {FooterTextRole, "footerText"},
                                 {FooterItemRole, "footerItem"}};
    // Merged last, so a derived class that names an existing role replaces the name given above.
    names.insert(messageRoleNames());
    return names;
}

} // namespace marovelle
