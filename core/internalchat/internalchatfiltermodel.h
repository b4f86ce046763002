#pragma once

#include "internalchatlistmodel.h"

#include <QPointer>
#include <QSortFilterProxyModel>

namespace marovelle {

class Clock;

// The chat list as the list screen shows it: the rows whose name holds the search (InternalChatListRules), in
// the list's order, each with its preview line, count badge, emphasis and time label besides the list's own
// roles. Follows the list row by row; a new search refilters at once.
class InternalChatFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        PreviewRole = InternalChatListModel::LastMessageSenderNameRole + 100,
        BadgeTextRole,
        EmphasisedRole,
        TimeTextRole,
    };

    explicit InternalChatFilterModel(QObject* parent = nullptr);

    void setList(InternalChatListModel* list);
    // The time labels count from this clock's day (the process's clock unless set).
    void setClock(Clock& clock) { m_clock = &clock; }
    QString search() const { return m_search; }
    void setSearch(const QString& search);
    int count() const { return rowCount(); }

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void searchChanged();
    void countChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QPointer<InternalChatListModel> m_list;
    Clock* m_clock = nullptr;
    QString m_search;
};

} // namespace marovelle
