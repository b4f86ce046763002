#pragma once

#include "foundation/clock.h"
#include "foundation/keyedtask.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>

namespace marovelle {

// The search of a picker that follows what the user types, keyed by the text: the picker coming on screen
// and every change of the text start a run, and a run for the text it already has is left alone. A run for
// an empty text (spaces count as text) searches at once; any other waits 350 ms on the clock first, so a
// burst of keystrokes ends in one search for the whole text. A newer text or the picker closing cancels
// the run, its wait silently and its search as any cancelled work. The search itself (trimming, the
// request, dropping stale replies) belongs to the view model.
class SearchAsYouType : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds delay{350};
    using Search = std::function<QCoro::Task<>()>;

    // The clock must outlive the helper; `search` runs inside the helper's run and must stop with it.
    SearchAsYouType(Clock& clock, Search search, QObject* parent = nullptr);
    ~SearchAsYouType() override;

    // The picker shows `text`: a new run when no run is alive or its text was another.
    Q_INVOKABLE void update(const QString& text);
    // The picker went away.
    Q_INVOKABLE void stop();

private:
    Clock& m_clock;
    Search m_search;
    KeyedTask<QString> m_task;
};

} // namespace marovelle
