#include "accountdeletionsummary.h"

#include "foundation/lossylist.h"

using namespace Qt::StringLiterals;

namespace marovelle {

AccountDeletionSummary AccountDeletionSummary::fromJson(json::ObjectReader& reader)
{
    AccountDeletionSummary summary;
    summary.transferred = json::decodeLossy<Item>(reader, "transferred"_L1);
    summary.deleted = json::decodeLossy<Item>(reader, "deleted"_L1);
    // The count is informative only: a missing or odd value is no reason to report the deletion as failed.
    reader.lenient("left"_L1, summary.left);
    return summary;
}

void AccountDeletionSummary::toJson(QJsonObject& out, json::Keys keys) const
{
    out.insert("transferred"_L1, json::Codec<QList<Item>>::encode(transferred, keys));
    out.insert("deleted"_L1, json::Codec<QList<Item>>::encode(deleted, keys));
    out.insert("left"_L1, left);
}

} // namespace marovelle
