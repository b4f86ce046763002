#pragma once

#include "cancellation.h"

#include <memory>
#include <optional>

namespace marovelle {

// Work bound to a key, such as a refresh loop bound to the selected workspace: starting it with a new key
// cancels the run of the old key first; starting it again with the same key leaves the running one alone.
template<typename Key>
class KeyedTask {
public:
    // Returns true when a new run was started.
    bool run(const Key& key, std::function<QCoro::Task<>()> body)
    {
        if (m_scope && m_key == key)
            return false;
        restart(key, std::move(body));
        return true;
    }

    void restart(const Key& key, std::function<QCoro::Task<>()> body)
    {
        m_scope.reset(); // cancels the previous run before the new one starts
        m_key = key;
        m_scope = std::make_unique<CancelScope>();
        m_scope->launch(std::move(body));
    }

    void cancel()
    {
        m_scope.reset();
        m_key.reset();
    }

    bool isActive() const { return m_scope != nullptr; }
    const std::optional<Key>& key() const { return m_key; }

private:
    std::optional<Key> m_key;
    std::unique_ptr<CancelScope> m_scope;
};

} // namespace marovelle
