/*
 * Derives from the state text whether a shipment is live or can be cancelled, and hashes the same
 * fields that equality compares.
 */
#include "shippinginfo.h"

using namespace Qt::StringLiterals;

namespace marovelle {

bool ShippingInfo::isActive() const
{
    // A state not named here, even an unknown one, counts as active.
    return state != "failed"_L1 && state != "cancelled"_L1;
}

bool ShippingInfo::canCancel() const
{
    return channelId.has_value() && (state == "created"_L1 || state == "delivering"_L1);
}

size_t qHash(const ShippingInfo& info, size_t seed) noexcept
{
    // An absent text hashes like an empty one, which costs at most a collision.
    const auto text = [](const std::optional<QString>& value) { return value.value_or(QString()); };
    return qHashMulti(seed, text(info.provider), info.carrier, text(info.service), info.fee, info.state,
                      text(info.statusText), text(info.externalId), text(info.trackingUrl), text(info.driverName),
                      text(info.driverPhone), text(info.channelId));
}

} // namespace marovelle
