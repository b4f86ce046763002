#pragma once

#include "chatservice.h"
#include "conversation.h"
#include "formatting/format.h"
#include "foundation/loadstate.h"
#include "foundation/worklauncher.h"

#include <QObject>

#include <functional>
#include <memory>

namespace marovelle {

// The open customer chat's own conversation beside its messages: the record as the screen last learnt it, the
// status and contact rename (applied once the service confirms) and the unread count once the chat was read.
// What the member started runs through the chat's launcher to its end, holding this object; its failure shows
// in the chat's state (`shown`, the chat model's), reported under "ConversationState.<operation>".
class ConversationState : public QObject, public std::enable_shared_from_this<ConversationState> {
    Q_OBJECT
    Q_PROPERTY(QString displayName READ displayName NOTIFY changed)
    Q_PROPERTY(QString status READ statusText NOTIFY changed)
    // The contact's own name; empty when it has none (the title may then show a phone number).
    Q_PROPERTY(QString contactName READ contactName NOTIFY changed)
    // What the chat's tool sheets are given about the customer; empty when absent.
    Q_PROPERTY(QString contactPhone READ contactPhone NOTIFY changed)
    Q_PROPERTY(QString customerId READ customerId NOTIFY changed)
    Q_PROPERTY(QString contactAvatar READ contactAvatar NOTIFY changed)
    Q_PROPERTY(QString channelLabel READ channelLabel NOTIFY changed)
    Q_PROPERTY(bool isGroup READ isGroup NOTIFY changed)

public:
    // The contact name rule's limit, the same as a customer's name.
    static constexpr int maxContactNameLength = 100;

    ConversationState(Conversation conversation, std::shared_ptr<ChatService> service, LoadState& shown,
                      QObject* parent = nullptr)
        : QObject(parent), m_conversation(std::move(conversation)), m_service(std::move(service)), m_shown(shown)
    {
    }

    // Where what the member starts runs: processWorkLauncher() unless set.
    void setLauncher(WorkLauncher launcher) { m_launch = std::move(launcher); }

    const Conversation& conversation() const { return m_conversation; }
    QString displayName() const { return m_conversation.displayName(); }
    QString statusText() const { return json::rawValue(m_conversation.status); }
    QString contactName() const { return m_conversation.contactName.value_or(QString()); }
    QString contactPhone() const { return m_conversation.contactPhone.value_or(QString()); }
    QString customerId() const { return m_conversation.customerId.value_or(QString()); }
    QString contactAvatar() const { return m_conversation.contactAvatar.value_or(QString()); }
    QString channelLabel() const { return Format::channelLabel(m_conversation.channelType); }
    bool isGroup() const { return m_conversation.contactIsGroup == true; }

    // The service heard that the member read the chat.
    void markRead() { change([](Conversation& c) { c.unreadCount = 0; }); }
    QCoro::Task<> setStatus(ConversationStatus status);
    // True when the service saved the name.
    QCoro::Task<bool> rename(QString name);

    // What the screen calls: runs through the launcher.
    Q_INVOKABLE void startSetStatus(const QString& status);
    // Ends with renamed(saved).
    Q_INVOKABLE void startRename(const QString& name);

Q_SIGNALS:
    void changed();
    void renamed(bool saved);

private:
    void change(const std::function<void(Conversation&)>& edit);

    Conversation m_conversation;
    std::shared_ptr<ChatService> m_service;
    LoadState& m_shown;
    WorkLauncher m_launch;
};

} // namespace marovelle
