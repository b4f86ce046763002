/*
 * Copies the layout MembersSheetLayout works out into a map, as QML reads it by key. The keys must
 * match those the sheet asks for: a missing one reads as undefined.
 */
#include "internalmemberslayout.h"

#include "internalchat/memberssheetrules.h"

using namespace Qt::StringLiterals;
using namespace marovelle;

QVariantMap InternalMembersLayout::of(bool isGroup, bool isAdmin, int memberCount)
{
    const MembersSheetLayout layout = MembersSheetLayout::of(isGroup, isAdmin, memberCount);
    return {{u"title"_s, layout.title},
            {u"management"_s, layout.management},
            {u"membersHeader"_s, layout.membersHeader},
            {u"leave"_s, layout.leave},
            {u"footer"_s, layout.footer}};
}
