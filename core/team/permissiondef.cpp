/*
 * Groups a flat catalog into sections in a single pass. Entries with groups A, B, A give section A
 * with the first and third, then B with the second.
 */
#include "permissiondef.h"

#include <QHash>

namespace marovelle {

QList<PermissionSection> PermissionSection::sections(const QList<PermissionDef>& catalog)
{
    QList<PermissionSection> out;
    QHash<QString, qsizetype> indexOf; // keyed by the composed form, so equivalent spellings meet
    for (const PermissionDef& entry : catalog) {
        const QString key = entry.group.normalized(QString::NormalizationForm_C);
        auto it = indexOf.constFind(key);
        if (it == indexOf.constEnd()) {
            // The index is taken before the append, so it points at the section added next.
            it = indexOf.insert(key, out.size());
            out.append(PermissionSection{entry.group, {}});
        }
        out[*it].items.append(entry);
    }
    return out;
}

} // namespace marovelle
