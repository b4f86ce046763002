/*
 * Presents the groups of a CallsViewModel to the screen, each through a HotlineRowsModel and all
 * together through one HotlineListModel. A HotlineRowsModel stores no calls: it reads them from
 * its source, repeats the source's change signals and adds a computed "row" value. The
 * HotlineListModel lays its groups end to end and shifts row numbers by the rows that come before.
 * A change thus travels from source to row model to joined list, and at each stage the begin step
 * must run before the rows change and the end step after.
 */
#include "hotlinerowsmodel.h"

#include "calllogitemlistmodel.h"
#include "callsviewmodel.h"

using namespace Qt::StringLiterals;

namespace marovelle {

HotlineRowsModel::HotlineRowsModel(QObject* parent) : QAbstractListModel(parent)
{
    // Moves are left out because they do not alter the number of rows.
    connect(this, &QAbstractItemModel::rowsInserted, this, &HotlineRowsModel::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &HotlineRowsModel::countChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &HotlineRowsModel::countChanged);
}

QObject* HotlineRowsModel::source() const
{
    return m_source.data();
}

void HotlineRowsModel::setSource(QObject* source)
{
    // An object of another type casts to null and is treated like no source, which leaves the
    // model empty.
    auto* group = qobject_cast<CallLogItemListModel*>(source);
    if (group == m_source)
        return;
    // The reset encloses the whole swap, so a view drops what it knew of the old source before it
    // reads the new one.
    beginResetModel();
    // Without this a replaced group would go on driving inserts and resets in this model.
    for (const auto& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_source = group;
    if (group) {
        using Model = QAbstractItemModel;
        // An index is valid only in the model that made it, so the source's indexes are rebuilt
        // here from their row numbers.
        const auto fresh = [this](const QModelIndex& i) { return index(i.row(), 0); };
        m_connections = {
            connect(group, &Model::rowsAboutToBeInserted, this,
                    [this](const QModelIndex&, int first, int last) { beginInsertRows({}, first, last); }),
            connect(group, &Model::rowsInserted, this, [this] { endInsertRows(); }),
            connect(group, &Model::rowsAboutToBeRemoved, this,
                    [this](const QModelIndex&, int first, int last) { beginRemoveRows({}, first, last); }),
            connect(group, &Model::rowsRemoved, this, [this] { endRemoveRows(); }),
            connect(group, &Model::rowsAboutToBeMoved, this,
                    [this](const QModelIndex&, int first, int last, const QModelIndex&, int to) {
                        // The target passes through unchanged, since rows match one to one. Qt
                        // counts it as it stands before the move: taking row 0 behind row 2 gives
                        // 3.
                        beginMoveRows({}, first, last, {}, to);
                    }),
            connect(group, &Model::rowsMoved, this, [this] { endMoveRows(); }),
            connect(group, &Model::dataChanged, this,
                    [this, fresh](const QModelIndex& from, const QModelIndex& to) {
                        // Every role, "row" included, follows a changed call.
                        Q_EMIT dataChanged(fresh(from), fresh(to));
                    }),
            connect(group, &Model::modelAboutToBeReset, this, [this] { beginResetModel(); }),
            connect(group, &Model::modelReset, this, [this] { endResetModel(); }),
            connect(group, &Model::layoutAboutToBeChanged, this, [this] { Q_EMIT layoutAboutToBeChanged(); }),
            connect(group, &Model::layoutChanged, this, [this] { Q_EMIT layoutChanged(); }),
            connect(group, &QObject::destroyed, this, [this] {
                // By the time destroyed is emitted the source's own destructor has run, so nothing
                // is read from it here. The reset makes views let go of its rows.
                beginResetModel();
                m_connections.clear();
                endResetModel();
            }),
        };
    }
    endResetModel();
    Q_EMIT sourceChanged();
}

int HotlineRowsModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so an index within it has no children and gets 0.
    return parent.isValid() || !m_source ? 0 : m_source->rowCount();
}

const CallLogItem* HotlineRowsModel::call(int row) const
{
    // Callers must test for null, which covers a missing source and a row out of range. The
    // pointer leads into the source's own rows, so it is for immediate use and not for keeping
    // across a change.
    if (!m_source || row < 0 || row >= m_source->rows().size())
        return nullptr;
    return &m_source->rows().at(row);
}

QVariant HotlineRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_source)
        return {};
    if (role != RowRole)
        return m_source->data(m_source->index(index.row(), 0), role);
    const CallLogItem* item = call(index.row());
    // The row is built anew on each read, so its time text is measured against the clock at that
    // moment and ages until the view reads it again.
    return item ? QVariant::fromValue(HotlineCallRow::of(*item, m_clock->now())) : QVariant();
}

QHash<int, QByteArray> HotlineRowsModel::roleNames() const
{
    // A view can ask for the names before a source is set; a temporary list model supplies them
    // then.
    QHash<int, QByteArray> names = m_source ? m_source->roleNames() : CallLogItemListModel().roleNames();
    names.insert(RowRole, "row");
    return names;
}

QVariant HotlineRowsModel::tap(int row, bool callActive, const QString& memberId) const
{
    const CallLogItem* item = call(row);
    if (!item)
        return {};
    // An empty member id means that no one is signed in. It becomes nullopt so that it can equal
    // the missing handler of a call.
    const HotlineTap tap =
        HotlineTap::of(*item, callActive, memberId.isEmpty() ? std::nullopt : std::optional(memberId));
    QString step;
    switch (tap.step) {
    case HotlineTap::Step::ShowCall: step = u"showCall"_s; break;
    case HotlineTap::Step::CallBack: step = u"callBack"_s; break;
    case HotlineTap::Step::Claim: step = u"claim"_s; break;
    case HotlineTap::Step::Notice: step = u"notice"_s; break;
    }
    // The phone and name go along with every step, so the screen can act on the answer without
    // looking the call up again.
    return QVariantMap{{u"step"_s, step},
            {u"notice"_s, tap.notice},
            {u"callId"_s, item->id},
            {u"phone"_s, item->customerPhone.value_or(QString())},
            {u"name"_s, item->displayName()}};
}

HotlineListModel::HotlineListModel(QList<Group> groups, QObject* parent)
    : QAbstractListModel(parent), m_groups(std::move(groups))
{
    // The connections remember a group by its position, so the order of m_groups must not change
    // after this loop.
    for (qsizetype group = 0; group < m_groups.size(); ++group)
        follow(group);
    connect(this, &QAbstractItemModel::rowsInserted, this, &HotlineListModel::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &HotlineListModel::countChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &HotlineListModel::countChanged);
}

void HotlineListModel::follow(qsizetype group)
{
    using Model = QAbstractItemModel;
    HotlineRowsModel* rows = m_groups.at(group).rows;
    // A group's rows before the change starts: the groups before it keep their counts meanwhile.
    const auto at = [this, group](int row) { return offsetOf(group) + row; };
    connect(rows, &Model::rowsAboutToBeInserted, this,
            [this, at](const QModelIndex&, int first, int last) { beginInsertRows({}, at(first), at(last)); });
    connect(rows, &Model::rowsInserted, this, [this] { endInsertRows(); });
    connect(rows, &Model::rowsAboutToBeRemoved, this,
            [this, at](const QModelIndex&, int first, int last) { beginRemoveRows({}, at(first), at(last)); });
    connect(rows, &Model::rowsRemoved, this, [this] { endRemoveRows(); });
    connect(rows, &Model::rowsAboutToBeMoved, this,
            [this, at](const QModelIndex&, int first, int last, const QModelIndex&, int to) {
                // beginMoveRows refuses a move that would leave the rows where they are, and
                // endMoveRows must not follow a refusal. The answer is kept until rowsMoved
                // arrives.
                m_moving = beginMoveRows({}, at(first), at(last), {}, at(to));
            });
    connect(rows, &Model::rowsMoved, this, [this] {
        // Reading the flag also clears it, so one accepted move is ended exactly once.
        if (std::exchange(m_moving, false))
            endMoveRows();
    });
    connect(rows, &Model::dataChanged, this,
            [this, at](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                // The row model sends no roles with its signal, and Qt takes an empty list to mean
                // that all of them may have changed.
                Q_EMIT dataChanged(index(at(from.row())), index(at(to.row())), roles);
            });
    // A reset in one group resets the joined list as a whole, because its row count may change and
    // shift every group after it.
    connect(rows, &Model::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(rows, &Model::modelReset, this, [this] { endResetModel(); });
    connect(rows, &Model::layoutAboutToBeChanged, this, [this] { Q_EMIT layoutAboutToBeChanged(); });
    connect(rows, &Model::layoutChanged, this, [this] { Q_EMIT layoutChanged(); });
}

// For groups of 2, 3 and 4 rows, offsetOf(1) is 2 and offsetOf(3) is 9. Passing the number of
// groups therefore gives the total, which rowCount uses.
int HotlineListModel::offsetOf(qsizetype group) const
{
    int offset = 0;
    for (qsizetype i = 0; i < group; ++i)
        offset += m_groups.at(i).rows->rowCount();
    return offset;
}

// The reverse of offsetOf. With groups of 2, 3 and 4 rows, row 4 is not below 2, so 2 is taken
// off; the remaining 2 is below 3, which gives group 1, row 2. Empty groups are passed over, and a
// row outside the list gives group -1, which callers must check.
std::pair<qsizetype, int> HotlineListModel::locate(int row) const
{
    if (row < 0)
        return {-1, 0};
    for (qsizetype group = 0; group < m_groups.size(); ++group) {
        const int count = m_groups.at(group).rows->rowCount();
        if (row < count)
            return {group, row};
        row -= count;
    }
    return {-1, 0};
}

int HotlineListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : offsetOf(m_groups.size());
}

QVariant HotlineListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const auto [group, row] = locate(index.row());
    if (group < 0)
        return {};
    if (role == GroupRole)
        return m_groups.at(group).name;
    const HotlineRowsModel* rows = m_groups.at(group).rows;
    return rows->data(rows->index(row, 0), role);
}

QHash<int, QByteArray> HotlineListModel::roleNames() const
{
    // The first group speaks for the rest, as they are all HotlineRowsModels. With no groups at
    // all, "group" is the only name.
    QHash<int, QByteArray> names = m_groups.isEmpty() ? QHash<int, QByteArray>() : m_groups.first().rows->roleNames();
    names.insert(GroupRole, "group");
    return names;
}

QVariant HotlineListModel::tap(int row, bool callActive, const QString& memberId) const
{
    const auto [group, local] = locate(row);
    return group < 0 ? QVariant() : m_groups.at(group).rows->tap(local, callActive, memberId);
}

// The joined list connects to the three row models while it is being constructed, so they must be
// declared before m_all. Their order here is the order in which the screen's rows run.
HotlineGroups::HotlineGroups(QObject* parent)
    : QObject(parent),
      m_all({{&m_waiting, u"waiting"_s}, {&m_inProgress, u"inProgress"_s}, {&m_history, u"history"_s}})
{
}

QObject* HotlineGroups::calls() const
{
    return m_calls.data();
}

void HotlineGroups::setCalls(QObject* calls)
{
    auto* model = qobject_cast<CallsViewModel*>(calls);
    if (model == m_calls)
        return;
    m_calls = model;
    // Each source that changes resets the joined list once. callsChanged comes last, when all
    // three groups belong to the same view model.
    m_waiting.setSource(model ? model->waitingModel() : nullptr);
    m_inProgress.setSource(model ? model->inProgressModel() : nullptr);
    m_history.setSource(model ? model->historyModel() : nullptr);
    Q_EMIT callsChanged();
}

} // namespace marovelle
