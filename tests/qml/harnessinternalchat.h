#pragma once

#include "realtime/realtimehubcontrol.h"

#include <QList>

#include <chrono>
#include <functional>
#include <memory>

namespace marovelle {
class Clock;
}

// The realtime hub of the internal chat tests: never runs a connection, reports the connection state the test
// sets, and lets loops sleep on the test's clock until the time is up or the test wakes their topic.
class HarnessHub final : public marovelle::RealtimeHubControl {
public:
    explicit HarnessHub(marovelle::Clock& clock) : m_clock(clock) {}
    ~HarnessHub() override;

    QCoro::Task<> run(marovelle::APIClient* api) override;
    void use(std::optional<QString>) override {}
    bool connected() const override { return m_connected; }
    QCoro::Task<> sleep(std::chrono::milliseconds duration, QList<marovelle::RealtimeTopic> topics) override;
    void setPrintJobHandler(std::function<void(const marovelle::PrintJobEvent&)>) override {}

    void setConnected(bool connected) { m_connected = connected; }
    void wake(marovelle::RealtimeTopic topic);
    QList<std::chrono::milliseconds> sleeping() const;

private:
    struct Sleeper;
    void finish(const std::shared_ptr<Sleeper>& sleeper);

    marovelle::Clock& m_clock;
    bool m_connected = false;
    QList<std::shared_ptr<Sleeper>> m_sleepers;
};
