/*
 * Reads a quote reply key by key: the provider name leniently, the quotes through the lossy list
 * decoder.
 */
#include "shippingquote.h"

#include "foundation/lossylist.h"

using namespace Qt::StringLiterals;

namespace marovelle {

ShippingQuoteResult ShippingQuoteResult::fromJson(json::ObjectReader& reader)
{
    ShippingQuoteResult result;
    reader.lenient("providerName"_L1, result.providerName);
    result.quotes = json::decodeLossy<ShippingQuote>(reader, "quotes"_L1);
    return result;
}

} // namespace marovelle
