#pragma once

#include "printingcontrol.h"

namespace marovelle {

class PrinterStore;
class RemotePrintCoordinator;

// The main view's printing: the printer store's workspace, setting and automatic printing, and the
// coordinator's remote jobs, registration and heartbeat. Both must outlive it.
class StorePrintingControl final : public PrintingControl {
public:
    StorePrintingControl(PrinterStore& store, RemotePrintCoordinator& coordinator)
        : m_store(store), m_coordinator(coordinator)
    {
    }

    void use(std::optional<QString> workspaceId, QString workspaceName) override;
    bool allowRemotePrint() const override;
    QCoro::Task<> autoPrintLoop(APIClient* api, std::optional<QString> workspaceId, QString workspaceName,
                                bool canViewOrders) override;
    void handle(const PrintJobEvent& event, APIClient* api) override;
    QCoro::Task<> sync(APIClient* api, bool enabled) override;
    QCoro::Task<> heartbeatLoop(APIClient* api) override;

private:
    PrinterStore& m_store;
    RemotePrintCoordinator& m_coordinator;
};

} // namespace marovelle
