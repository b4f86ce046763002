#pragma once

#include <QAbstractItemModel>

#include <benchmark/benchmark.h>

#include <algorithm>

// What a list model told its views while a benchmark ran, reported per run: rows inserted, removed and
// changed in place, moves and resets (a long chat's lists change row by row and never reset).
struct RowSignalCounts {
    int inserted = 0, removed = 0, changed = 0, moved = 0, resets = 0;
    // Off while a benchmark undoes what it measured.
    bool counting = true;

    void watch(QAbstractItemModel* rows)
    {
        QObject::connect(rows, &QAbstractItemModel::rowsInserted, [this](const QModelIndex&, int first, int last) {
            if (counting)
                inserted += last - first + 1;
        });
        QObject::connect(rows, &QAbstractItemModel::rowsRemoved, [this](const QModelIndex&, int first, int last) {
            if (counting)
                removed += last - first + 1;
        });
        QObject::connect(rows, &QAbstractItemModel::rowsMoved, [this] { moved += counting; });
        QObject::connect(rows, &QAbstractItemModel::dataChanged, [this] { changed += counting; });
        QObject::connect(rows, &QAbstractItemModel::modelReset, [this] { resets += counting; });
    }
    void report(benchmark::State& state, int runs) const
    {
        const double n = std::max(runs, 1);
        state.counters["rows_inserted"] = inserted / n;
        state.counters["rows_changed"] = changed / n;
        state.counters["rows_removed"] = removed / n;
        state.counters["rows_moved"] = moved / n;
        state.counters["resets"] = resets / n;
    }
};
