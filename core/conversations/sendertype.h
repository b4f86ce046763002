#pragma once

#include "foundation/jsonenum.h"

namespace marovelle {

// Who wrote a message: the customer (contact) or the shop's side (agent). An unknown sender reads as the
// customer, so that nothing unknown is ever shown as written by the shop.
enum class SenderType { Contact, Agent };

} // namespace marovelle

template<>
struct marovelle::json::EnumValues<marovelle::SenderType> {
    static constexpr std::array cases{std::pair{SenderType::Contact, "contact"}, std::pair{SenderType::Agent, "agent"}};
};
