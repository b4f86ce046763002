/*
 * Checks that applying a new customer list to a filled model changes it in place, through inserts,
 * removals, moves and per-row updates, and ends with the right order and content without a model
 * reset.
 */
#include "customers/customerlistmodel.h"
#include "testsupport.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;

namespace {

// One customer per character, so "abc" is three rows; the id is part of the name.
QList<Customer> customers(const QString& ids, const QString& name = u"Khách"_s)
{
    QList<Customer> out;
    for (const QChar id : ids) {
        Customer c;
        c.id = id;
        c.name = name + u' ' + id;
        out.append(c);
    }
    return out;
}

QString idsOf(const CustomerListModel& model)
{
    QString out;
    for (const Customer& c : model.customers())
        out += c.id;
    return out;
}

TEST(CustomerListModel, AFreshListIsAppliedRowByRowWithoutAReset)
{
    // The second list has other names, so each kept row counts as changed, moved or not, with one
    // signal per row. Inserted rows do not count: "abc" to "xayc" keeps a and c, hence 2. With the
    // repeated id in "aab", one a goes and two rows stay.
    const struct {
        const char* before;
        const char* after;
        int changedRows; // rows kept whose content changed
    } cases[] = {
        {"", "ab", 0},        {"abc", "cba", 3}, {"ab", "", 0},     {"aab", "ab", 2},
        {"abc", "xayc", 2},   {"abcd", "db", 2}, {"abc", "abc", 3}, {"ab", "ba", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " -> " + c.after);
        CustomerListModel model;
        // Checks the model's signals against its rows while it changes, and aborts on a mismatch.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        model.apply(customers(QString::fromLatin1(c.before)));
        // Attached after the first fill, so only the second apply is counted.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        model.apply(customers(QString::fromLatin1(c.after), u"Chị"_s));
        EXPECT_EQ(idsOf(model), QString::fromLatin1(c.after));
        EXPECT_EQ(resets.size(), 0);
        EXPECT_EQ(changes.size(), c.changedRows);
        EXPECT_EQ(model.data(model.index(0), CustomerListModel::NameRole),
                  model.count() ? QVariant(u"Chị "_s + QChar::fromLatin1(c.after[0])) : QVariant());
    }
}

} // namespace
