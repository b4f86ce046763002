#pragma once

#include "calllistfactory.h"
#include "callsviewmodel.h"
#include "foundation/shellmodel.h"

namespace marovelle {

// The hotline call list as the main view keeps it: its loop reloads it, the waiting calls are the badge, and
// the hotline screen gets the view model itself.
class CallsShellModel final : public ShellModel {
    Q_OBJECT

public:
    explicit CallsShellModel(std::shared_ptr<CallsService> service, QObject* parent = nullptr);

    QCoro::Task<> reload() override;
    int count() const override { return m_calls.waitingCount(); }
    QObject* viewModel() override { return &m_calls; }
    CallsViewModel& calls() { return m_calls; }

private:
    CallsViewModel m_calls;
};

// The hotline call list of each workspace over the API client, as the application hands it to the main view.
class APICallListFactory final : public CallListFactory {
public:
    std::shared_ptr<ShellModel> makeCallList(APIClient* api) override;
};

} // namespace marovelle
