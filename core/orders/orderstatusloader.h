#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

namespace marovelle {

class APIClient;

// What the main view needs of the order status catalog (OrderStatusCatalog): load the selected workspace's
// statuses once.
class OrderStatusLoader {
public:
    virtual ~OrderStatusLoader() = default;
    // Does nothing when the workspace's statuses are loaded already and `force` is false; failures leave the
    // catalog as it was. Never throws but for cancellation.
    virtual QCoro::Task<> load(APIClient* api, std::optional<QString> workspaceId, bool force) = 0;
};

} // namespace marovelle
