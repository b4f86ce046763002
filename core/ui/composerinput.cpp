#include "composerinput.h"

#include <algorithm>

namespace marovelle {

ComposerInput::Action ComposerInput::actionForKey(int key, int modifiers, bool composing, bool canSend)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return PassThrough;
    // The numeric keypad's Enter arrives with the keypad flag; that flag is where the key sits, not a
    // modifier the user holds.
    if ((Qt::KeyboardModifiers(modifiers) & ~Qt::KeypadModifier) != Qt::NoModifier)
        return PassThrough;
    if (composing)
        return CommitComposition;
    return canSend ? Send : Ignore;
}

qreal ComposerInput::fieldHeight(qreal lineHeight, qreal textHeight, int lines)
{
    const qreal needed = textHeight + 2 * verticalInset();
    const qreal least = lineHeight + 2 * verticalInset();
    const qreal most = lineHeight * lines + 2 * verticalInset();
    return std::min(std::max(needed, least), most);
}

bool ComposerInput::scrolls(qreal lineHeight, qreal textHeight, int lines)
{
    return lineHeight * lines + 2 * verticalInset() < textHeight + 2 * verticalInset();
}

} // namespace marovelle
