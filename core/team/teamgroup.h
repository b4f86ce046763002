#pragma once

#include "datascope.h"

#include <QHashFunctions>
#include <QObject>

namespace marovelle {

// A permission group of the workspace. Only the id is required; every other field falls back to its
// default. The system group (the workspace's built-in administrators) always holds every permission and is
// neither edited nor deleted.
struct TeamGroup {
    Q_GADGET
    // What the group switches of the sheets read.
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(bool isSystem MEMBER isSystem)

public:
    QString id;
    QString name;
    QStringList permissions; // slugs
    DataScope dataScope;
    bool isSystem = false;

    bool operator==(const TeamGroup&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{json::field("id", &TeamGroup::id), json::lenient("name", &TeamGroup::name),
                          json::lenient("permissions", &TeamGroup::permissions),
                          json::lenient("dataScope", &TeamGroup::dataScope),
                          json::lenient("isSystem", &TeamGroup::isSystem)};
    }
};

// By id alone: a record edited elsewhere stays one entry of a hashed set, while == still tells the two apart.
inline size_t qHash(const TeamGroup& group, size_t seed = 0) noexcept
{
    return qHash(group.id, seed);
}

} // namespace marovelle
