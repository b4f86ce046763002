#pragma once

// What a list view holds of a model that it only learns about through its signals: every row's values as last
// read, read again only for the rows and roles a signal names. A model that changes a row without saying so
// leaves the mirror behind what the model now answers.

#include <QAbstractItemModel>
#include <QList>
#include <QVariant>

#include <algorithm>

namespace marovelle::testing {

class RowMirror {
public:
    explicit RowMirror(QAbstractItemModel* model) : m_model(model), m_roles(model->roleNames().keys())
    {
        std::sort(m_roles.begin(), m_roles.end());
        m_rows = read();
        QObject::connect(model, &QAbstractItemModel::rowsInserted, &m_context,
                         [this](const QModelIndex&, int first, int last) {
                             for (int row = first; row <= last; ++row)
                                 m_rows.insert(row, readRow(row));
                         });
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, &m_context,
                         [this](const QModelIndex&, int first, int last) { m_rows.remove(first, last - first + 1); });
        QObject::connect(model, &QAbstractItemModel::rowsMoved, &m_context,
                         [this](const QModelIndex&, int first, int last, const QModelIndex&, int to) {
                             const QList<QVariantList> moving = m_rows.mid(first, last - first + 1);
                             m_rows.remove(first, last - first + 1);
                             const int at = to > last ? to - (last - first + 1) : to;
                             for (int i = 0; i < moving.size(); ++i)
                                 m_rows.insert(at + i, moving[i]);
                         });
        QObject::connect(model, &QAbstractItemModel::dataChanged, &m_context,
                         [this](const QModelIndex& top, const QModelIndex& bottom, const QList<int>& roles) {
                             for (int row = top.row(); row <= bottom.row(); ++row) {
                                 for (int r = 0; r < m_roles.size(); ++r) {
                                     if (roles.isEmpty() || roles.contains(m_roles[r]))
                                         m_rows[row][r] = m_model->index(row, 0).data(m_roles[r]);
                                 }
                             }
                         });
        const auto reread = [this] {
            ++m_resets;
            m_rows = read();
        };
        QObject::connect(model, &QAbstractItemModel::modelReset, &m_context, reread);
        QObject::connect(model, &QAbstractItemModel::layoutChanged, &m_context, reread);
    }

    // The rows as the signals left them.
    const QList<QVariantList>& rows() const { return m_rows; }
    // The rows as the model answers now.
    QList<QVariantList> read() const
    {
        QList<QVariantList> rows;
        for (int row = 0; row < m_model->rowCount(); ++row)
            rows.append(readRow(row));
        return rows;
    }
    // Resets and layout changes: what makes a view drop every delegate.
    int resets() const { return m_resets; }

private:
    QVariantList readRow(int row) const
    {
        QVariantList values;
        for (int role : m_roles)
            values.append(m_model->index(row, 0).data(role));
        return values;
    }

    QAbstractItemModel* m_model;
    QList<int> m_roles;
    QList<QVariantList> m_rows;
    int m_resets = 0;
    QObject m_context;
};

} // namespace marovelle::testing
