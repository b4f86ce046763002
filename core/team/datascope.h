#pragma once

#include "foundation/json.h"

#include <QStringList>

namespace marovelle {

// Which customers a group or a member may see: every customer, or those without a label widened by the
// listed labels. The customer ids are kept and sent back as they came; no screen shows them. Each field falls
// back to its default on anything odd, and a value that is not an object is the default scope as a whole
// (its holders read it leniently).
struct DataScope {
    bool allCustomers = false;
    QStringList labelIds;
    QStringList customerIds;

    bool operator==(const DataScope&) const = default;

    // Every key is always written, empty lists as empty arrays: the service replaces the whole scope.
    static constexpr auto fields()
    {
        return std::tuple{json::lenient("allCustomers", &DataScope::allCustomers),
                          json::lenient("labelIds", &DataScope::labelIds),
                          json::lenient("customerIds", &DataScope::customerIds)};
    }
};

} // namespace marovelle
