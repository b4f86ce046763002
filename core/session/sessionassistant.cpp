#include "session.h"

#include "conversations/apiassistantservice.h"
#include "foundation/clock.h"

namespace marovelle {

AssistantViewModel* Session::assistantViewModel(const QString& conversationId)
{
    auto& kept = m_assistants[conversationId];
    if (!kept) {
        if (!m_assistantService)
            m_assistantService = std::make_unique<APIAssistantService>(*m_api);
        // Parented to the session, so that QML never takes it over; the map decides when it goes.
        kept = std::make_unique<AssistantViewModel>(conversationId, *m_assistantService, assistantMaxWait,
                                                    *m_services.clock, this);
    }
    return kept.get();
}

void Session::dropAssistants()
{
    // Taken out first: a model's destruction may run code that asks the session for one again.
    auto dropped = std::move(m_assistants);
    m_assistants.clear();
}

} // namespace marovelle
