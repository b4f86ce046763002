#pragma once

#include "cancellation.h"

#include <memory>

namespace marovelle {

// Starts several pieces of work side by side and waits for all of them ("async let" and task groups).
// Children run in a child scope of the current one. With FirstFailureCancels, the first child that fails
// cancels its siblings; wait() always lets every child end before it returns or throws, so no child outlives
// the locals it writes to.
class TaskGroup {
public:
    enum class Policy { WaitForAll, FirstFailureCancels };

    explicit TaskGroup(Policy policy = Policy::FirstFailureCancels);
    ~TaskGroup();
    TaskGroup(const TaskGroup&) = delete;
    TaskGroup& operator=(const TaskGroup&) = delete;

    void add(std::function<QCoro::Task<>()> child);

    // Rethrows CancelledError when the enclosing work was cancelled, else the first failure of a child.
    QCoro::Task<> wait();

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace marovelle
