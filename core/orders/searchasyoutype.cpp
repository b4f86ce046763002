/*
 * Runs the given search through a task keyed by the typed text, after a pause unless the text is
 * empty.
 */
#include "searchasyoutype.h"

namespace marovelle {

SearchAsYouType::SearchAsYouType(Clock& clock, Search search, QObject* parent)
    : QObject(parent), m_clock(clock), m_search(std::move(search))
{
}

SearchAsYouType::~SearchAsYouType() = default;

void SearchAsYouType::update(const QString& text)
{
    // The run gets its own copies of the clock pointer and the search, so it does not reach back
    // into this object.
    Clock* clock = &m_clock;
    const Search search = m_search;
    const bool waits = !text.isEmpty();
    m_task.run(text, [clock, search, waits]() -> QCoro::Task<> {
        if (waits)
            co_await clock->sleep(delay); // a cancellation ends the run here, before any search
        co_await search();
    });
}

void SearchAsYouType::stop()
{
    m_task.cancel();
}

} // namespace marovelle
