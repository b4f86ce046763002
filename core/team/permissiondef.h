#pragma once

#include "foundation/json.h"

#include <QObject>
#include <QVariantList>

namespace marovelle {

// One entry of the service's permission catalog: the slug kept in permission lists, its Vietnamese label and
// the catalog section it belongs to. All three are required; the catalog reply skips an entry without them.
struct PermissionDef {
    Q_GADGET
    Q_PROPERTY(QString slug MEMBER slug)
    Q_PROPERTY(QString name MEMBER name)

public:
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
    Q_GADGET
    Q_PROPERTY(QString group MEMBER group)
    // Each a PermissionDef.
    Q_PROPERTY(QVariantList items READ itemList)

public:
    QString group;
    QList<PermissionDef> items;

    QVariantList itemList() const
    {
        QVariantList out;
        out.reserve(items.size());
        for (const PermissionDef& item : items)
            out.append(QVariant::fromValue(item));
        return out;
    }

    bool operator==(const PermissionSection&) const = default;

    // Groups compare as whole texts (canonically equivalent spellings are one group; case and accents
    // count); an empty group is a section of its own; duplicate slugs stay.
    static QList<PermissionSection> sections(const QList<PermissionDef>& catalog);
};

} // namespace marovelle
