#pragma once

#include "foundation/json.h"

namespace marovelle {

// One entry of the service's permission catalog: the slug kept in permission lists, its Vietnamese label and
// the catalog section it belongs to. All three are required; the catalog reply skips an entry without them.
struct PermissionDef {
    QString slug;
    QString name;
    QString group;

    bool operator==(const PermissionDef&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{json::field("slug", &PermissionDef::slug), json::field("name", &PermissionDef::name),
                          json::field("group", &PermissionDef::group)};
    }
};

// The catalog as the toggles show it: one section per group text, in the order the groups first appear,
// each holding its entries in catalog order. Built here, never decoded or sent.
struct PermissionSection {
    QString group;
    QList<PermissionDef> items;

    bool operator==(const PermissionSection&) const = default;

    // Groups compare as whole texts (canonically equivalent spellings are one group; case and accents
    // count); an empty group is a section of its own; duplicate slugs stay.
    static QList<PermissionSection> sections(const QList<PermissionDef>& catalog);
};

} // namespace marovelle
