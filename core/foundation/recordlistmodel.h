#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QSet>

namespace marovelle {

// A list model over plain records with an id. setRows() turns the difference between the shown rows and
// the new ones into row operations (removals, moves, insertions, changes), never a reset, so that a view keeps
// its scroll position and its delegates through a refresh. Rows are matched by their key and, when a key
// repeats, by its occurrence, so a list with duplicates still comes out exactly as given.
template<typename T>
class RecordListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    const QList<T>& rows() const { return m_rows; }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }

    // Returns whether anything changed.
    bool setRows(const QList<T>& rows)
    {
        if (rows == m_rows)
            return false;
        const QList<QString> wantedKeys = occurrenceKeys(rows);
        QList<QString> keys = occurrenceKeys(m_rows);
        const QSet<QString> wanted(wantedKeys.cbegin(), wantedKeys.cend());

        // Rows that go, in runs from the end so that earlier indexes stay valid.
        for (qsizetype i = keys.size() - 1; i >= 0;) {
            if (wanted.contains(keys[i])) {
                --i;
                continue;
            }
            const qsizetype last = i;
            while (i >= 0 && !wanted.contains(keys[i]))
                --i;
            beginRemoveRows({}, int(i + 1), int(last));
            m_rows.remove(i + 1, last - i);
            keys.remove(i + 1, last - i);
            endRemoveRows();
        }

        // Every row left is wanted: walk the new order, moving, inserting and updating.
        const QSet<QString> present(keys.cbegin(), keys.cend());
        for (qsizetype i = 0; i < wantedKeys.size(); ++i) {
            if (i < keys.size() && keys[i] == wantedKeys[i]) {
                updateRow(i, rows[i]);
                continue;
            }
            if (present.contains(wantedKeys[i])) {
                const qsizetype from = keys.indexOf(wantedKeys[i], i + 1);
                beginMoveRows({}, int(from), int(from), {}, int(i));
                m_rows.move(from, i);
                keys.move(from, i);
                endMoveRows();
                updateRow(i, rows[i]);
                continue;
            }
            qsizetype last = i;
            while (last + 1 < wantedKeys.size() && !present.contains(wantedKeys[last + 1]))
                ++last;
            beginInsertRows({}, int(i), int(last));
            for (qsizetype k = i; k <= last; ++k) {
                m_rows.insert(k, rows[k]);
                keys.insert(k, wantedKeys[k]);
            }
            endInsertRows();
            i = last;
        }
        return true;
    }

    // Replaces one row; a row equal to the shown one changes nothing.
    void setRow(qsizetype row, const T& value) { updateRow(row, value); }

protected:
    virtual QString keyOf(const T& row) const = 0;

private:
    void updateRow(qsizetype row, const T& value)
    {
        if (m_rows[row] == value)
            return;
        m_rows[row] = value;
        const QModelIndex changed = index(int(row));
        Q_EMIT dataChanged(changed, changed);
    }

    QList<QString> occurrenceKeys(const QList<T>& rows) const
    {
        QList<QString> keys;
        keys.reserve(rows.size());
        QHash<QString, int> seen;
        seen.reserve(rows.size());
        for (const T& row : rows) {
            const QString key = keyOf(row);
            const int earlier = seen[key]++;
            keys.append(earlier == 0 ? key : key + QChar(0x1F) + QString::number(earlier));
        }
        return keys;
    }

    QList<T> m_rows;
};

} // namespace marovelle
