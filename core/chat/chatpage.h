#pragma once

#include <QList>

#include <optional>
#include <variant>

namespace marovelle {

// One page of a chat's messages as the kit's model takes it, whatever the chat's wire shape: oldest first.
// A chat whose service counts its stored messages gives `total` (whether older pages exist then follows from
// what is shown); one that pages by cursor says so in `hasOlder`. `extra` carries what comes with the page
// (the users it names).
template <class M, class Extra = std::monostate> struct ChatPage {
    QList<M> messages;
    bool hasOlder = false;
    std::optional<qsizetype> total;
    Extra extra{};
};

} // namespace marovelle
