/*
 * Decodes one member around its id, the one required field, and picks the text a person is shown
 * by.
 */
#include "teammember.h"

#include "foundation/lossylist.h"

using namespace Qt::StringLiterals;

namespace marovelle {

QString TeamMember::displayName() const
{
    // No account, an account without a name and an empty name all fall through to the e-mail.
    if (user && user->displayName && !user->displayName->isEmpty())
        return *user->displayName;
    return email;
}

TeamMember TeamMember::fromJson(json::ObjectReader& reader)
{
    TeamMember member;
    member.id = reader.required<QString>("id"_L1);
    reader.lenient("userId"_L1, member.userId);
    reader.lenient("email"_L1, member.email);
    // Without a usable status the member keeps "active" and so does not count as invited.
    reader.lenient("status"_L1, member.status);
    reader.lenient("groupIds"_L1, member.groupIds);
    member.groups = json::decodeLossy<TeamGroup>(reader, "groups"_L1);
    reader.lenient("permissions"_L1, member.permissions);
    reader.lenient("dataScope"_L1, member.dataScope);
    reader.lenient("user"_L1, member.user);
    reader.lenient("inviteUrl"_L1, member.inviteUrl);
    return member;
}

} // namespace marovelle
