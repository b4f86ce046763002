#pragma once

#include "foundation/jsonenum.h"

namespace marovelle {

// Where a customer conversation stands. A raw value outside these three fails the conversation: there is no
// fallback case, so an unknown state is never shown as a known one.
enum class ConversationStatus { Open, Pending, Resolved };

// "Đang mở", "Đang chờ", "Đã giải quyết".
QString title(ConversationStatus status);

} // namespace marovelle

template<>
struct marovelle::json::EnumValues<marovelle::ConversationStatus> {
    static constexpr std::array cases{std::pair{ConversationStatus::Open, "open"},
                                      std::pair{ConversationStatus::Pending, "pending"},
                                      std::pair{ConversationStatus::Resolved, "resolved"}};
};

namespace marovelle {
// Every status, in the order the screens list them.
inline constexpr std::array allConversationStatuses{ConversationStatus::Open, ConversationStatus::Pending,
                                                    ConversationStatus::Resolved};
} // namespace marovelle
