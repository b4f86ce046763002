#pragma once

#include "foundation/json.h"

#include <QHashFunctions>
#include <QObject>

#include <optional>

namespace marovelle {

// One shop workspace of the signed-in user. Compared and hashed on every field: a renamed workspace is a
// different value, so views holding the old one notice the change.
struct Workspace {
    Q_GADGET
    // What the workspace pickers read.
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)

public:
    QString id;
    QString name;
    std::optional<QString> ownerId; // the profile id of the owner, who holds every permission

    bool operator==(const Workspace&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{json::field("id", &Workspace::id), json::field("name", &Workspace::name),
                          json::field("ownerId", &Workspace::ownerId)};
    }
};

size_t qHash(const Workspace& workspace, size_t seed = 0) noexcept;

} // namespace marovelle
