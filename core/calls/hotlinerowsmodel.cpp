#include "hotlinerowsmodel.h"

#include "calllogitemlistmodel.h"
#include "callsviewmodel.h"

using namespace Qt::StringLiterals;

namespace marovelle {

HotlineRowsModel::HotlineRowsModel(QObject* parent) : QAbstractListModel(parent)
{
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
    auto* group = qobject_cast<CallLogItemListModel*>(source);
    if (group == m_source)
        return;
    beginResetModel();
    for (const auto& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_source = group;
    if (group) {
        using Model = QAbstractItemModel;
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
    return parent.isValid() || !m_source ? 0 : m_source->rowCount();
}

const CallLogItem* HotlineRowsModel::call(int row) const
{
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
    return item ? QVariant::fromValue(HotlineCallRow::of(*item, m_clock->now())) : QVariant();
}

QHash<int, QByteArray> HotlineRowsModel::roleNames() const
{
    QHash<int, QByteArray> names = m_source ? m_source->roleNames() : CallLogItemListModel().roleNames();
    names.insert(RowRole, "row");
    return names;
}

QVariant HotlineRowsModel::tap(int row, bool callActive, const QString& memberId) const
{
    const CallLogItem* item = call(row);
    if (!item)
        return {};
    const HotlineTap tap =
        HotlineTap::of(*item, callActive, memberId.isEmpty() ? std::nullopt : std::optional(memberId));
    QString step;
    switch (tap.step) {
    case HotlineTap::Step::ShowCall: step = u"showCall"_s; break;
    case HotlineTap::Step::CallBack: step = u"callBack"_s; break;
    case HotlineTap::Step::Claim: step = u"claim"_s; break;
    case HotlineTap::Step::Notice: step = u"notice"_s; break;
    }
    return QVariantMap{{u"step"_s, step},
            {u"notice"_s, tap.notice},
            {u"callId"_s, item->id},
            {u"phone"_s, item->customerPhone.value_or(QString())},
            {u"name"_s, item->displayName()}};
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
    m_waiting.setSource(model ? model->waitingModel() : nullptr);
    m_inProgress.setSource(model ? model->inProgressModel() : nullptr);
    m_history.setSource(model ? model->historyModel() : nullptr);
    Q_EMIT callsChanged();
}

} // namespace marovelle
