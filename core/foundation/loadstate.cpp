/*
 * Keeps the busy count and error text that a view model shows, and signals only when the visible
 * state changes, so overlapping operations appear as one busy period.
 */
#include "loadstate.h"

namespace marovelle {

LoadState::LoadState(QObject* parent)
    : QObject(parent) {}

LoadState::~LoadState() = default;

void LoadState::setError(std::optional<QString> text) {
    if (m_error == text)
        return;
    m_error = std::move(text);
    Q_EMIT errorChanged();
}

void LoadState::changeBusy(int delta) {
    const bool was = isBusy();
    m_busy += delta;
    if (was != isBusy())
        Q_EMIT busyChanged();
}

LoadState::BusyHold::BusyHold(LoadState* state, bool shown)
    : m_state(state)
    , m_held(shown) {
    if (m_held)
        state->changeBusy(1);
}

LoadState::BusyHold::BusyHold(BusyHold&& other) noexcept
    : m_state(other.m_state)
    , m_held(std::exchange(other.m_held, false)) {}

void LoadState::BusyHold::release() {
    // Clearing the flag first makes a second call, such as the destructor's after an early
    // release, do nothing.
    if (!std::exchange(m_held, false))
        return;
    if (m_state)
        m_state->changeBusy(-1);
}

QString Failure::text() const {
    // Needs a stored exception; one not derived from std::exception gets the generic text below.
    try {
        rethrow();
    } catch (const std::exception& e) {
        return describeException(e);
    } catch (...) {
    }
    return describeException(std::runtime_error("unknown failure"));
}

} // namespace marovelle
