/*
 * Titles a chat row, so that one without a usable name still shows a text.
 */
#include "internalchatsummary.h"

using namespace Qt::StringLiterals;

namespace marovelle {

QString InternalChatSummary::displayName() const
{
    if (name && !name->isEmpty())
        return *name;
    return isGroup() ? u"Nhóm"_s : u"Đồng nghiệp"_s;
}

} // namespace marovelle
