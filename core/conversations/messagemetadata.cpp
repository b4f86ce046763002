#include "messagemetadata.h"

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

// Reads an optional value whose failure only leaves it absent.
template<typename T>
std::optional<T> tolerant(json::ObjectReader& reader, QLatin1StringView key)
{
    try {
        return reader.optional<T>(key);
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

} // namespace

MessageMetadata MessageMetadata::fromJson(json::ObjectReader& reader)
{
    MessageMetadata m;
    m.senderName = tolerant<QString>(reader, "senderName"_L1);
    m.replyToPreview = tolerant<QString>(reader, "replyToPreview"_L1);
    m.replyToSenderName = tolerant<QString>(reader, "replyToSenderName"_L1);

    // A bank_tx object that decodes wins even without an amount; "casso" is only the fallback for a
    // missing or broken bank_tx.
    if (const auto bank = tolerant<Bank>(reader, "bankTx"_L1))
        m.bankAmount = bank->amount;
    else if (const auto casso = tolerant<Bank>(reader, "casso"_L1))
        m.bankAmount = casso->amount;

    if (const auto order = tolerant<OrderRef>(reader, "order"_L1)) {
        m.orderId = order->id;
        m.orderNumber = order->orderNumber;
    }
    return m;
}

void MessageMetadata::toJson(QJsonObject& out, json::Keys keys) const
{
    const auto put = [&](QLatin1StringView name, const QJsonValue& value) { out.insert(json::fieldKey(name, keys), value); };
    if (senderName)
        put("senderName"_L1, *senderName);
    if (replyToPreview)
        put("replyToPreview"_L1, *replyToPreview);
    if (replyToSenderName)
        put("replyToSenderName"_L1, *replyToSenderName);
    if (bankAmount)
        put("bankTx"_L1, json::encodeValue(Bank{bankAmount}, keys));
    if (orderId)
        put("order"_L1, json::encodeValue(OrderRef{orderId, orderNumber}, keys));
}

} // namespace marovelle
