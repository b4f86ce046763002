#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include <memory>

namespace marovelle {

// The messages the member's own actions changed (sent, reacted to, deleted) while a read of the newest page
// was on its way. The service may have answered that read before the change was stored, so its page cannot
// show the change: merging it as it stands would take a sent message away again, or put back the reactions or
// the message the member just changed, until the next refresh. The merge keeps what the change shows instead
// (chatmerge.h). Changes are kept only while some read is on its way.
class OwnChanges {
    struct State {
        QList<QString> ids;     // in the order they changed
        qsizetype dropped = 0;  // changes no read waits for any more
        int reads = 0;
    };

public:
    // One read of the newest page, from before its request went out until its page has been merged.
    class Read {
    public:
        Read(Read&& other) noexcept : m_state(std::move(other.m_state)), m_from(other.m_from) {}
        Read(const Read&) = delete;
        Read& operator=(const Read&) = delete;
        Read& operator=(Read&&) = delete;
        ~Read()
        {
            if (!m_state || --m_state->reads > 0)
                return;
            m_state->dropped += m_state->ids.size();
            m_state->ids.clear();
        }

        // The ids changed since the read began.
        QSet<QString> changed() const
        {
            QSet<QString> ids;
            for (qsizetype i = m_from - m_state->dropped; i < m_state->ids.size(); ++i)
                ids.insert(m_state->ids[i]);
            return ids;
        }

    private:
        friend class OwnChanges;
        Read(std::shared_ptr<State> state, qsizetype from) : m_state(std::move(state)), m_from(from) {}

        std::shared_ptr<State> m_state; // shared: a read may end after the chat that began it
        qsizetype m_from;
    };

    [[nodiscard]] Read beginRead()
    {
        ++m_state->reads;
        return Read(m_state, m_state->dropped + m_state->ids.size());
    }
    // A change the member made to the message with that id; only kept while a read is on its way.
    void note(const QString& id)
    {
        if (m_state->reads > 0)
            m_state->ids.append(id);
    }

private:
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace marovelle
