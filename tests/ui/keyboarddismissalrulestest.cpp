/*
 * Checks the rules on plain values: an instance keeps the registered zones, while two static calls
 * decide whether a press ends editing and whether a press and its release make a click. Bare
 * QObjects stand for zones and rectangles for their geometry, so the cases need no window.
 */
#include "ui/keyboarddismissalrules.h"

#include <gtest/gtest.h>

#include <memory>

using namespace marovelle;

TEST(KeyboardDismissalRules, ZonesAreWeakUniqueAndOrdered)
{
    KeyboardDismissalRules rules;
    auto first = std::make_unique<QObject>();
    auto second = std::make_unique<QObject>();
    auto third = std::make_unique<QObject>();

    rules.registerZone(first.get());
    rules.registerZone(second.get());
    // Registering `first` again must neither list it twice nor move it behind `second`.
    rules.registerZone(first.get());
    rules.registerZone(first.get());
    EXPECT_EQ(rules.zones(), (QList<QObject*>{first.get(), second.get()}));

    // A destroyed zone no longer counts, and the next registration keeps the survivors' order.
    first.reset();
    EXPECT_EQ(rules.zones(), QList<QObject*>{second.get()});
    rules.registerZone(third.get());
    // `second` comes after `third` here and still stays ahead, since it was already registered.
    rules.registerZone(second.get());
    EXPECT_EQ(rules.zones(), (QList<QObject*>{second.get(), third.get()}));
}

TEST(KeyboardDismissalRules, WhichClicksEndEditing)
{
    // Covers x 0 to 800 and y 500 to 600, so (0, 500) is its corner and (400, 499) lies one unit
    // above it.
    const QList<QRectF> composer = {QRectF(0, 500, 800, 100)};
    const struct {
        const char* name;
        QPointF at;
        QList<QRectF> zones;
        bool inTextInput;
        bool ends;
    } cases[] = {
        {"empty space", {400, 100}, composer, false, true},
        {"no zones at all", {400, 550}, {}, false, true},
        {"inside a text input", {400, 100}, composer, true, false},
        {"inside a safe zone", {400, 550}, composer, false, false},
        {"on a safe zone's edge", {0, 500}, composer, false, false},
        {"just outside a safe zone", {400, 499}, composer, false, true},
        {"in the second of two zones", {10, 10}, {QRectF(0, 500, 800, 100), QRectF(0, 0, 50, 50)}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KeyboardDismissalRules::endsEditing(c.at, c.zones, c.inTextInput), c.ends);
    }
}

TEST(KeyboardDismissalRules, ClicksAreNotDrags)
{
    EXPECT_TRUE(KeyboardDismissalRules::isClick({10, 10}, {10, 10}, 10));
    // A move of 4 across and 3 down is under 10 by straight line (5) and by sum (7).
    EXPECT_TRUE(KeyboardDismissalRules::isClick({10, 10}, {14, 13}, 10));
    EXPECT_FALSE(KeyboardDismissalRules::isClick({10, 10}, {10, 60}, 10));
}
