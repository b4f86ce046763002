#pragma once

#include "foundation/listcache.h"
#include "foundation/recordlistmodel.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace marovelle {

// The rows of a chat list (the inbox, the unread feed, the internal chat list) in their list model: the rows
// the list cache kept for the list, shown at once; one row edited by id on a copy; the disk copy written when
// the list says so; and the unread total (`unread` gives a row's share), told whenever it changes. Without a
// cache or a key nothing is read or kept on disk.
template<typename Row>
class CachedRows {
public:
    CachedRows(RecordListModel<Row>& model, ListCache* cache, std::optional<QString> key,
               std::function<qint64(const Row&)> unread, std::function<void()> totalChanged)
        : m_model(model), m_cache(cache), m_key(std::move(key)), m_unread(std::move(unread)),
          m_totalChanged(std::move(totalChanged))
    {
        if (m_cache && m_key) {
            if (auto cached = m_cache->template load<QList<Row>>(*m_key))
                setRows(*cached);
        }
    }

    int total() const { return m_total; }

    void setRows(const QList<Row>& rows)
    {
        m_model.setRows(rows);
        recount();
    }
    // The first row with that id, if listed.
    std::optional<Row> find(const QString& id) const
    {
        const QList<Row>& rows = m_model.rows();
        const auto row = std::find_if(rows.cbegin(), rows.cend(), [&](const Row& r) { return r.id == id; });
        return row == rows.cend() ? std::nullopt : std::optional<Row>(*row);
    }
    // Runs `change` on a copy of the first row with that id; a copy equal to the row changes nothing.
    void apply(const std::function<void(Row&)>& change, const QString& id)
    {
        const QList<Row>& rows = m_model.rows();
        const auto row = std::find_if(rows.cbegin(), rows.cend(), [&](const Row& r) { return r.id == id; });
        if (row == rows.cend())
            return;
        Row copy = *row;
        change(copy);
        m_model.setRow(row - rows.cbegin(), copy);
        recount();
    }
    void save(const QList<Row>& rows) const
    {
        if (m_cache && m_key)
            m_cache->save(rows, *m_key);
    }

private:
    void recount()
    {
        qint64 total = 0;
        for (const Row& row : m_model.rows())
            total += m_unread(row);
        if (int(total) == m_total)
            return;
        m_total = int(total);
        m_totalChanged();
    }

    RecordListModel<Row>& m_model;
    ListCache* m_cache;
    std::optional<QString> m_key;
    std::function<qint64(const Row&)> m_unread;
    std::function<void()> m_totalChanged;
    int m_total = 0;
};

} // namespace marovelle
