#pragma once

#include "foundation/jsonenum.h"

namespace marovelle {

// The delivery state of a message. A message with a state outside this set keeps no state at all.
enum class MessageStatus { Sent, Delivered, Read, Failed };

} // namespace marovelle

template<>
struct marovelle::json::EnumValues<marovelle::MessageStatus> {
    static constexpr std::array cases{std::pair{MessageStatus::Sent, "sent"},
                                      std::pair{MessageStatus::Delivered, "delivered"},
                                      std::pair{MessageStatus::Read, "read"},
                                      std::pair{MessageStatus::Failed, "failed"}};
};
