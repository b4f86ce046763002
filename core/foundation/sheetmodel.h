#pragma once

#include "cancellation.h"
#include "worklauncher.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace marovelle {

// What a sheet's host keeps for one presentation: the sheet's view model (made once, a child of the host),
// the service its work goes over, and the sheet's own start-up work (loads that matter only while the sheet
// shows). The host calls release() from its destructor: the start-up work ends, and the model goes at once
// unless work the member started on it (a submit, a send) is still on its way; then the launcher (the
// session's) holds the model and its service until that work has ended, so it finishes without a sheet.
template <typename Model> class SheetModel {
public:
    // Whether member-started work runs on the model; it may turn false on any of `changes`, the model's signals.
    using Busy = std::function<bool(const Model&)>;

    template <typename... Signal>
    explicit SheetModel(Busy busy, Signal... changes)
        : m_release([busy = std::move(busy), changes...](const WorkLauncher& launcher, Model* model,
                                                          const QObject* host, std::shared_ptr<void> service) {
            launcher.releaseWhenIdle(
                model, host, [model, busy] { return !busy(*model); }, std::move(service), changes...);
        })
    {
    }
    SheetModel(const SheetModel&) = delete;
    SheetModel& operator=(const SheetModel&) = delete;
    ~SheetModel() { m_scope.cancel(); }

    Model* get() const { return m_model; }
    // The model made once, and what its work goes over.
    void set(Model* model, std::shared_ptr<void> service)
    {
        m_model = model;
        m_service = std::move(service);
    }
    // The sheet's start-up work: it ends as the sheet goes.
    void launch(std::function<QCoro::Task<>()> work) { m_scope.launch(std::move(work)); }

    // The sheet goes (from the host's destructor). Without a launcher (the host never had a session) the
    // model goes at once.
    void release(const QObject* host, std::optional<WorkLauncher> launcher)
    {
        m_scope.cancel();
        Model* model = std::exchange(m_model, nullptr);
        if (!model)
            return;
        if (!launcher) {
            delete model;
            return;
        }
        m_release(*launcher, model, host, std::exchange(m_service, nullptr));
    }

private:
    std::function<void(const WorkLauncher&, Model*, const QObject*, std::shared_ptr<void>)> m_release;
    Model* m_model = nullptr;
    std::shared_ptr<void> m_service;
    CancelScope m_scope;
};

} // namespace marovelle
