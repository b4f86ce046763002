/*
 * Forwards each call to the printer store or the remote print coordinator and keeps no state of
 * its own, so callers of the interface depend on neither.
 */
#include "storeprintingcontrol.h"

#include "printerstore.h"
#include "remoteprintcoordinator.h"

namespace marovelle {

void StorePrintingControl::use(std::optional<QString> workspaceId, QString workspaceName)
{
    m_store.use(std::move(workspaceId), std::move(workspaceName));
}

bool StorePrintingControl::allowRemotePrint() const
{
    return m_store.allowRemotePrint();
}

QCoro::Task<> StorePrintingControl::autoPrintLoop(APIClient* api, std::optional<QString> workspaceId,
                                                  QString workspaceName, bool canViewOrders)
{
    co_await m_store.autoPrintLoop(api, std::move(workspaceId), std::move(workspaceName), canViewOrders);
}

void StorePrintingControl::handle(const PrintJobEvent& event, APIClient* api)
{
    // Returns before anything is printed, as the coordinator only queues the job.
    m_coordinator.handle(event, api);
}

QCoro::Task<> StorePrintingControl::sync(APIClient* api, bool enabled)
{
    // A failed registration is logged by the coordinator and not passed on to the caller.
    co_await m_coordinator.sync(api, enabled);
}

QCoro::Task<> StorePrintingControl::heartbeatLoop(APIClient* api)
{
    co_await m_coordinator.heartbeatLoop(api);
}

} // namespace marovelle
