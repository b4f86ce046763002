#pragma once

#include "realtimehubcontrol.h"

namespace marovelle {

class Clock;

// The hub of a program built without the realtime gateway client: never connected, so every loop falls back
// to its short period, and no event ever wakes a sleeper early.
class OfflineRealtimeHub final : public RealtimeHubControl {
public:
    explicit OfflineRealtimeHub(Clock& clock) : m_clock(clock) {}

    QCoro::Task<> run(APIClient* api) override;
    void use(std::optional<QString> workspaceId) override { m_workspaceId = std::move(workspaceId); }
    bool connected() const override { return false; }
    QCoro::Task<> sleep(std::chrono::milliseconds duration, QList<RealtimeTopic> topics) override;
    void setPrintJobHandler(std::function<void(const PrintJobEvent&)> handler) override
    {
        m_printJobHandler = std::move(handler);
    }

private:
    Clock& m_clock;
    std::optional<QString> m_workspaceId;
    std::function<void(const PrintJobEvent&)> m_printJobHandler;
};

} // namespace marovelle
