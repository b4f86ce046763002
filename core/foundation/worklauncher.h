#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace marovelle {

// Starts work that the user asked for (a send, a switch, a removal) somewhere that outlives the screen that
// asked, such as the session's scope: the work runs to its end after the screen closes. The work holds what
// it needs: the values and services it captured, or the object it was started with (launch(held, work)),
// which lives until the work ends. Work that touches a view model after a wait does so through the model's
// LoadState (foundation/loadstate.h), which ends it as a cancellation once the model is gone, so no work
// needs a guard of its own on the object that started it.
//
// Made from the function that starts work in the outliving scope; a default-made launcher starts it in the
// process scope (for models made without one; cancelProcessWork() of foundation/launchedwork.h ends it).
class WorkLauncher {
public:
    using Work = std::function<QCoro::Task<>()>;
    using Start = std::function<void(Work)>;

    WorkLauncher();
    // Any function that launches is a launcher.
    template <typename F>
    requires std::is_invocable_v<F&, Work> &&(!std::is_same_v<std::decay_t<F>, WorkLauncher>)WorkLauncher(F start)
        : m_start(std::move(start)) // NOLINT(google-explicit-constructor)
    {}

    void launch(Work work) const;
    void operator()(Work work) const { launch(std::move(work)); }

    // Keeps `held` alive until the work ends: the work is given it, and may rely on it after every wait.
    template <typename Held, typename Body> void launch(std::shared_ptr<Held> held, Body body) const {
        launch([held = std::move(held), body = std::move(body)]() -> QCoro::Task<> { co_await body(*held); });
    }

    // Holds `object` (a sheet's view model whose work outlived its sheet) until `idle()` holds, checked each
    // time one of the object's `changes` signals fires; then deletes it later and lets go of `keep` (what its
    // work goes over: its service). The launcher's scope ending first deletes it at once, which ends its work
    // as a cancellation.
    template <typename Object, typename... Signal>
    void holdUntilIdle(Object* object, std::function<bool()> idle, std::shared_ptr<void> keep,
                       Signal... changes) const {
        hold(
            object,
            [object, changes...](const std::function<void()>& check) {
                (QObject::connect(object, changes, object, check), ...);
            },
            std::move(idle), std::move(keep));
    }

    // A sheet's view model as its sheet goes: deleted at once when `idle()` holds, else cut off from `from` (the
    // sheet's host) and held until it does, as holdUntilIdle.
    template <typename Object, typename... Signal>
    void releaseWhenIdle(Object* object, const QObject* from, std::function<bool()> idle, std::shared_ptr<void> keep,
                         Signal... changes) const {
        if (idle()) {
            delete object;
            return;
        }
        QObject::disconnect(object, nullptr, from, nullptr);
        holdUntilIdle(object, std::move(idle), std::move(keep), changes...);
    }

private:
    void hold(QObject* object, std::function<void(const std::function<void()>&)> watch, std::function<bool()> idle,
              std::shared_ptr<void> keep) const;

    Start m_start;
};

// A callback for work that may end after `context` is gone (a screen, a form): it does nothing then, as a
// queued call to a destroyed object does nothing. Launched work holds this instead of the object.
template <typename F> auto whileAlive(QObject* context, F f) {
    return [context = QPointer<QObject>(context), f = std::move(f)](auto&&... args) {
        if (context)
            f(std::forward<decltype(args)>(args)...);
    };
}

// The launcher over the process scope.
WorkLauncher processWorkLauncher();

} // namespace marovelle
