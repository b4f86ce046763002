#pragma once

#include "realtime/printjobevent.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace marovelle {

class APIClient;

// What the main view needs of receipt printing: the printer store's workspace and remote-print setting, its
// automatic printing of paid orders, and the remote-print coordinator's job handling, device registration and
// heartbeat. The printing feature implements this when it arrives; until then the main view prints nothing.
class PrintingControl {
public:
    virtual ~PrintingControl() = default;

    // Loads the workspace's saved printer settings and remembers its name.
    virtual void use(std::optional<QString> workspaceId, QString workspaceName) = 0;
    // Whether this device accepts remote print jobs in the current workspace.
    virtual bool allowRemotePrint() const = 0;
    // Prints newly paid orders every 8 s while automatic printing is on; returns only when cancelled.
    virtual QCoro::Task<> autoPrintLoop(APIClient* api, std::optional<QString> workspaceId, QString workspaceName,
                                        bool canViewOrders) = 0;
    // Queues a remote job when this device takes it; returns at once.
    virtual void handle(const PrintJobEvent& event, APIClient* api) = 0;
    // Registers this device for remote printing with the given setting. Never throws but for cancellation.
    virtual QCoro::Task<> sync(APIClient* api, bool enabled) = 0;
    // Registers this device again every 30 s while it takes remote jobs; returns only when cancelled.
    virtual QCoro::Task<> heartbeatLoop(APIClient* api) = 0;
};

} // namespace marovelle
