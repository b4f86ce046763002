#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>

namespace marovelle {

// A record's optional field as a role's value: the value, or an invalid QVariant (undefined in QML) when absent.
template<typename V>
QVariant optionalValue(const std::optional<V>& value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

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
    bool setRows(const QList<T>& rows) { return setRange(0, m_rows.size(), rows); }

    // Turns the shown rows [first, shownEnd) into `rows` and leaves the rows outside alone, untouched and
    // uncompared: a change at the end of a long list costs what the change is, not what the list is.
    // Returns whether anything changed.
    bool setRange(qsizetype first, qsizetype shownEnd, const QList<T>& rows)
    {
        Q_ASSERT(first >= 0 && first <= shownEnd && shownEnd <= m_rows.size());
        m_changed = false;
        // A refresh mostly keeps both ends of the range: those rows are only compared, so the keyed walk below
        // covers just the part in between.
        const qsizetype common = std::min(shownEnd - first, rows.size());
        qsizetype prefix = 0;
        while (prefix < common && keyOf(m_rows[first + prefix]) == keyOf(rows[prefix]))
            ++prefix;
        qsizetype suffix = 0;
        while (suffix < common - prefix
               && keyOf(m_rows[shownEnd - 1 - suffix]) == keyOf(rows[rows.size() - 1 - suffix]))
            ++suffix;
        for (qsizetype i = 0; i < prefix; ++i)
            updateRow(first + i, rows[i]);
        const qsizetype wantedEnd = first + rows.size() - suffix;
        reorder(rows, first, first + prefix, wantedEnd, shownEnd - suffix);
        for (qsizetype i = rows.size() - suffix; i < rows.size(); ++i)
            updateRow(first + i, rows[i]);
        return m_changed;
    }

    // Replaces one row; a row equal to the shown one changes nothing.
    void setRow(qsizetype row, const T& value) { updateRow(row, value); }

protected:
    virtual QString keyOf(const T& row) const = 0;

private:
    // Turns m_rows[first, shownEnd) into the wanted rows of the places [first, wantedEnd), where the row wanted
    // at place k is rows[k - base], by removals, moves and insertions (and updates of the rows that stay);
    // rows outside the range are equal in key and left alone.
    void reorder(const QList<T>& rows, qsizetype base, qsizetype first, qsizetype wantedEnd, qsizetype shownEnd)
    {
        const QList<QString> wantedKeys = occurrenceKeys(rows, first - base, wantedEnd - base);
        QList<QString> keys = occurrenceKeys(m_rows, first, shownEnd);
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
            beginRemoveRows({}, int(first + i + 1), int(first + last));
            m_rows.remove(first + i + 1, last - i);
            keys.remove(i + 1, last - i);
            endRemoveRows();
            m_changed = true;
        }

        // Every row left is wanted: walk the new order, moving, inserting and updating.
        const QSet<QString> present(keys.cbegin(), keys.cend());
        for (qsizetype i = 0; i < wantedKeys.size(); ++i) {
            if (i < keys.size() && keys[i] == wantedKeys[i]) {
                updateRow(first + i, rows[first + i - base]);
                continue;
            }
            if (present.contains(wantedKeys[i])) {
                const qsizetype from = keys.indexOf(wantedKeys[i], i + 1);
                beginMoveRows({}, int(first + from), int(first + from), {}, int(first + i));
                m_rows.move(first + from, first + i);
                keys.move(from, i);
                endMoveRows();
                m_changed = true;
                updateRow(first + i, rows[first + i - base]);
                continue;
            }
            qsizetype last = i;
            while (last + 1 < wantedKeys.size() && !present.contains(wantedKeys[last + 1]))
                ++last;
            // The run goes in with one shift of the rows after it (a page put in front of a long chat would
            // otherwise shift the whole chat once per row).
            const qsizetype count = last - i + 1;
            beginInsertRows({}, int(first + i), int(first + last));
            m_rows.insert(first + i, count, T{});
            keys.insert(i, count, QString());
            for (qsizetype k = i; k <= last; ++k) {
                m_rows[first + k] = rows[first + k - base];
                keys[k] = wantedKeys[k];
            }
            endInsertRows();
            m_changed = true;
            i = last;
        }
    }

    void updateRow(qsizetype row, const T& value)
    {
        if (m_rows[row] == value)
            return;
        m_changed = true;
        m_rows[row] = value;
        const QModelIndex changed = index(int(row));
        Q_EMIT dataChanged(changed, changed);
    }

    QList<QString> occurrenceKeys(const QList<T>& rows, qsizetype first, qsizetype end) const
    {
        QList<QString> keys;
        keys.reserve(end - first);
        QHash<QString, int> seen;
        seen.reserve(end - first);
        for (qsizetype i = first; i < end; ++i) {
            const QString key = keyOf(rows[i]);
            const int earlier = seen[key]++;
            keys.append(earlier == 0 ? key : key + QChar(0x1F) + QString::number(earlier));
        }
        return keys;
    }

    QList<T> m_rows;
    bool m_changed = false;
};

} // namespace marovelle
