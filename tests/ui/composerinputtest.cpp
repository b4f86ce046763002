/*
 * Checks two static rules of the message input: what a key press should do, and how tall the field
 * grows before it scrolls. Both are pure functions of their arguments, so the tables need no
 * widget, window or event loop.
 */
#include "ui/composerinput.h"

#include <gtest/gtest.h>

using namespace marovelle;

// The rows fix an order of precedence. An unfinished composition wins even when sending is not
// allowed, and canSend then decides between Send and Ignore. The keypad flag makes no difference,
// whereas Shift, Ctrl, Alt or Meta lets the key through.
TEST(ComposerInput, ActionForKey)
{
    using A = ComposerInput::Action;
    const struct {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool composing;
        bool canSend;
        A action;
    } cases[] = {
        {"Return sends", Qt::Key_Return, Qt::NoModifier, false, true, A::Send},
        {"keypad Enter sends", Qt::Key_Enter, Qt::KeypadModifier, false, true, A::Send},
        {"Enter without keypad flag sends", Qt::Key_Enter, Qt::NoModifier, false, true, A::Send},
        {"Shift+Return types a line break", Qt::Key_Return, Qt::ShiftModifier, false, true, A::PassThrough},
        {"Shift+keypad Enter", Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier, false, true, A::PassThrough},
        {"Ctrl+Return", Qt::Key_Return, Qt::ControlModifier, false, true, A::PassThrough},
        {"Alt+Return", Qt::Key_Return, Qt::AltModifier, false, true, A::PassThrough},
        {"Meta+Return", Qt::Key_Return, Qt::MetaModifier, false, true, A::PassThrough},
        {"Return while composing commits", Qt::Key_Return, Qt::NoModifier, true, true, A::CommitComposition},
        {"composing wins over canSend", Qt::Key_Enter, Qt::KeypadModifier, true, false, A::CommitComposition},
        {"Return when sending is not allowed", Qt::Key_Return, Qt::NoModifier, false, false, A::Ignore},
        {"other keys", Qt::Key_A, Qt::NoModifier, false, true, A::PassThrough},
        {"Tab", Qt::Key_Tab, Qt::NoModifier, false, true, A::PassThrough},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ComposerInput::actionForKey(c.key, int(c.modifiers), c.composing, c.canSend), c.action);
    }
}

TEST(ComposerInput, GrowsToFiveLinesThenScrolls)
{
    // The text height is kept between one and five lines, here 18 and 90, and 16 is added. Six
    // lines give min(108, 90) + 16 = 106, and empty text still gets 18 + 16 = 34. Scrolling starts
    // strictly above 90, so 90.5 scrolls and 90 doesn't.
    const qreal line = 18;
    const struct {
        const char* name;
        qreal textHeight;
        qreal height;
        bool scrolls;
    } cases[] = {
        {"empty is one line", 0, 18 + 16, false},
        {"one line", 18, 18 + 16, false},
        {"three lines", 54, 54 + 16, false},
        {"five lines exactly", 90, 90 + 16, false},
        {"six lines keep five", 108, 90 + 16, true},
        {"a hair over five", 90.5, 90 + 16, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(ComposerInput::fieldHeight(line, c.textHeight), c.height);
        EXPECT_EQ(ComposerInput::scrolls(line, c.textHeight), c.scrolls);
    }
}
