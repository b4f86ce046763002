/*
 * Checks that replacing a model's rows is announced as separate inserts, removals, moves and data
 * changes, without a model reset. Rows identifies a row by its id, so the same id with another
 * value counts as a change, not as a removal and an insert. Each case fills a model, attaches a
 * consistency tester and counters, sets the second list and compares the counts.
 */
#include "foundation/recordlistmodel.h"
#include "testsupport.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;

namespace {

struct Row {
    QString id;
    int value = 0;
    bool operator==(const Row&) const = default;
};

class Rows final : public RecordListModel<Row> {
public:
    QVariant data(const QModelIndex& index, int role) const override
    {
        // QList::value() gives a default Row for an index out of range, so such a read shows 0
        // instead of asserting.
        return role == Qt::DisplayRole ? QVariant(rows().value(index.row()).value) : QVariant();
    }

protected:
    QString keyOf(const Row& row) const override { return row.id; }
};

// "a b c" -> rows a, b, c with value 0; "b=2" gives b the value 2.
QList<Row> parse(const char* text)
{
    QList<Row> out;
    for (const QString& part : QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts)) {
        const QStringList pieces = part.split(u'=');
        out.append(Row{pieces[0], pieces.size() > 1 ? pieces[1].toInt() : 0});
    }
    return out;
}

TEST(RecordListModel, AnyNewListIsReachedRowByRow)
{
    // For "a b c d" to "b x d=1 a", c is removed and x inserted, b and d each move forward, and d
    // also changes its value. Repeated ids are allowed: "a a b" becomes "a b a" with a single
    // move.
    const struct {
        const char* from;
        const char* to;
        int inserted, removed, moved, changed;
    } cases[] = {
        {"", "a b c", 3, 0, 0, 0},
        {"a b c", "", 0, 3, 0, 0},
        {"a b c", "a b c", 0, 0, 0, 0},
        {"a b c", "a b=2 c", 0, 0, 0, 1},
        {"a b c", "a b c d e", 2, 0, 0, 0},
        {"c d", "a b c d", 2, 0, 0, 0},
        {"a b c d e", "a e", 0, 3, 0, 0},
        {"a b c d", "d c b a", 0, 0, 3, 0},
        {"a b c d", "b x d=1 a", 1, 1, 2, 1},
        {"a a b", "a b a", 0, 0, 1, 0},
        {"a b a c", "a c", 0, 2, 0, 0},
        {"x y z", "a b c", 3, 3, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        Rows model;
        // The first fill comes before the counters are connected, so its inserts do not enter the
        // totals.
        model.setRows(parse(c.from));
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        int inserted = 0, removed = 0, moved = 0, changed = 0;
        // Adds up rows rather than signals, so one insert of three rows and three inserts of one
        // row both count 3. Moves and changes below are counted per signal.
        QObject::connect(&model, &QAbstractItemModel::rowsInserted,
                         [&](const QModelIndex&, int first, int last) { inserted += last - first + 1; });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved,
                         [&](const QModelIndex&, int first, int last) { removed += last - first + 1; });
        QObject::connect(&model, &QAbstractItemModel::rowsMoved, [&] { ++moved; });
        QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++changed; });
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        const bool any = model.setRows(parse(c.to));
        EXPECT_EQ(model.rows(), parse(c.to));
        // The return value tells whether the new list differs from the old one, values included.
        EXPECT_EQ(any, parse(c.from) != parse(c.to));
        EXPECT_EQ(inserted, c.inserted);
        EXPECT_EQ(removed, c.removed);
        EXPECT_EQ(moved, c.moved);
        EXPECT_EQ(changed, c.changed);
        EXPECT_EQ(resets.count(), 0);
    }
}

} // namespace
