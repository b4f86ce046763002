#pragma once

#include "hotlinecallrow.h"
#include "foundation/clock.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QVariant>

namespace marovelle {

class CallLogItemListModel;
class CallsViewModel;

// One group of the hotline call list as the hotline screen shows it: the group's rows and roles, plus "row",
// the call drawn by the hotline rules (HotlineCallRow), which follows every change of the call. It passes
// the group's row changes on as they come.
class HotlineRowsModel : public QAbstractListModel {
    Q_OBJECT
    // A group of the call list model (its waiting, inProgress or history list).
    Q_PROPERTY(QObject* source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    static constexpr int RowRole = Qt::UserRole + 100;

    explicit HotlineRowsModel(QObject* parent = nullptr);

    QObject* source() const;
    void setSource(QObject* source);
    int count() const { return rowCount(); }
    // Where "now" comes from for the times of the rows.
    void setClock(Clock& clock) { m_clock = &clock; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // What a tap on the row asks for: "step" ("showCall", "callBack", "claim" or "notice"), "notice", and the
    // call's "callId", stored "phone" and display "name". `memberId` "" means nobody is signed in.
    Q_INVOKABLE QVariant tap(int row, bool callActive, const QString& memberId) const;

Q_SIGNALS:
    void sourceChanged();
    void countChanged();

private:
    const CallLogItem* call(int row) const;

    QPointer<CallLogItemListModel> m_source;
    QList<QMetaObject::Connection> m_connections;
    Clock* m_clock = &Clock::system();
};

// Groups of the hotline screen one after the other, as one list that a single view draws with a section per
// group: the groups' roles and "row", plus "group", the name of the group the row belongs to. Each group's
// row changes come through as the same changes at its place in the whole list.
class HotlineListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    static constexpr int GroupRole = Qt::UserRole + 101;

    struct Group {
        HotlineRowsModel* rows = nullptr;
        QString name;
    };

    // The groups outlive the list.
    explicit HotlineListModel(QList<Group> groups, QObject* parent = nullptr);

    int count() const { return rowCount(); }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // HotlineRowsModel::tap() of the row's group.
    Q_INVOKABLE QVariant tap(int row, bool callActive, const QString& memberId) const;

Q_SIGNALS:
    void countChanged();

private:
    int offsetOf(qsizetype group) const;
    // The group of a row of the whole list and the row within it; group -1 outside the list.
    std::pair<qsizetype, int> locate(int row) const;
    void follow(qsizetype group);

    QList<Group> m_groups;
    bool m_moving = false;
};

// The hotline screen's three groups of a call list, each with its row rules, and the three as one list.
class HotlineGroups : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* calls READ calls WRITE setCalls NOTIFY callsChanged)
    Q_PROPERTY(marovelle::HotlineRowsModel* waiting READ waiting CONSTANT)
    Q_PROPERTY(marovelle::HotlineRowsModel* inProgress READ inProgress CONSTANT)
    Q_PROPERTY(marovelle::HotlineRowsModel* history READ history CONSTANT)
    // Waiting, in progress and history in that order; their "group" is "waiting", "inProgress" or "history".
    Q_PROPERTY(marovelle::HotlineListModel* all READ all CONSTANT)

public:
    explicit HotlineGroups(QObject* parent = nullptr);

    QObject* calls() const;
    // The call list (a CallsViewModel); anything else shows no calls.
    void setCalls(QObject* calls);
    HotlineRowsModel* waiting() { return &m_waiting; }
    HotlineRowsModel* inProgress() { return &m_inProgress; }
    HotlineRowsModel* history() { return &m_history; }
    HotlineListModel* all() { return &m_all; }

Q_SIGNALS:
    void callsChanged();

private:
    QPointer<CallsViewModel> m_calls;
    HotlineRowsModel m_waiting;
    HotlineRowsModel m_inProgress;
    HotlineRowsModel m_history;
    HotlineListModel m_all; // after the groups it follows
};

} // namespace marovelle
