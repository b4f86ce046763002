/*
 * Decodes a proposed order with no required member: an empty object gives no items and no note.
 */
#include "orderdraft.h"

#include "foundation/lossylist.h"

using namespace Qt::StringLiterals;

namespace marovelle {

OrderDraft OrderDraft::fromJson(json::ObjectReader& reader)
{
    OrderDraft draft;
    draft.items = json::decodeLossy<Item>(reader, "items"_L1);
    reader.lenient("note"_L1, draft.note);
    return draft;
}

} // namespace marovelle
