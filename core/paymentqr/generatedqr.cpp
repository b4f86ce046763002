/*
 * Decodes a flat reply in two steps: the QR's own fields first, where a failure propagates, then
 * the nested account, whose decoding failure is swallowed.
 */
#include "generatedqr.h"

using namespace Qt::StringLiterals;

namespace marovelle {

GeneratedQR GeneratedQR::fromJson(json::ObjectReader& reader)
{
    GeneratedQR generated;
    std::apply([&](const auto&... field) { (reader.read(generated.qr, field), ...); }, PaymentQR::fields());
    try {
        generated.savedAccount = reader.optional<BankAccountInfo>("savedAccount"_L1);
    } catch (const DecodingError&) {
        generated.savedAccount = std::nullopt;
    }
    return generated;
}

} // namespace marovelle
