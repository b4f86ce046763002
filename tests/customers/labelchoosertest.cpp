/*
 * Feeds a label chooser a list with a repeated id and checks what it offers: entries sorted by
 * name, chips in the order of the ids asked for, and single labels by id. The signal spy shows
 * that an unchanged list is not announced again.
 */
#include "customers/labelchooser.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;

namespace {

CustomerLabel label(const QString& id, const QString& name)
{
    return {id, name, u"#FF0000"_s};
}

QStringList idsOf(const QVariantList& labels)
{
    QStringList ids;
    for (const QVariant& value : labels)
        ids.append(value.value<CustomerLabel>().id);
    return ids;
}

} // namespace

TEST(LabelChooser, OffersTheLabelsByNameAndACustomersChipsInTheirOwnOrder)
{
    LabelChooser chooser;
    QSignalSpy changes(&chooser, &LabelChooser::labelsChanged);
    const QList<CustomerLabel> labels{label(u"l1"_s, u"Vip"_s), label(u"l2"_s, u"đã mua"_s),
                                      label(u"l3"_s, u"Ăn chay"_s), label(u"l1"_s, u"Trùng"_s)};
    chooser.setLabels(labels);
    chooser.setLabels(labels); // the same again: nothing to announce
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(chooser.count(), 3) << "the first of a repeated id wins";
    // Plain code point order would give Vip, Ăn chay, đã mua, because V comes before both accented
    // letters. Vietnamese order puts Ă first, then đ, then V.
    EXPECT_EQ(idsOf(chooser.entries()), (QStringList{u"l3"_s, u"l2"_s, u"l1"_s})) << "Vietnamese order";

    const struct {
        const char* name;
        QStringList ids;
        QStringList shown;
    } chips[] = {
        {"the customer's order", {u"l1"_s, u"l3"_s}, {u"l1"_s, u"l3"_s}},
        {"unknown ids left out", {u"gone"_s, u"l2"_s}, {u"l2"_s}},
        {"none", {}, {}},
    };
    for (const auto& c : chips) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(idsOf(chooser.labelsOf(c.ids)), c.shown);
    }
    EXPECT_EQ(chooser.label(u"l1"_s).value<CustomerLabel>().name, u"Vip"_s);
    // An unknown id yields an invalid QVariant rather than an empty label.
    EXPECT_FALSE(chooser.label(u"gone"_s).isValid());
}
