#pragma once

#include "ui/scenephase.h"

#include <QString>

#include <optional>

namespace marovelle {

// The key of the main view's per-workspace loops: a new workspace or a new scene phase restarts them.
struct FeedKey {
    std::optional<QString> workspace;
    ScenePhase phase = ScenePhase::Active;
    bool operator==(const FeedKey&) const = default;
};

} // namespace marovelle
