#pragma once

#include "fakes/presignedmedia.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QUrl>

#include <functional>
#include <memory>

namespace marovelle::fakes {

class FakeService;
struct RecordedRequest;
struct FakeReply;

// The conversations of the try-out, kept as the service would keep them: the list, one conversation, its
// messages page by page, and every write (send, react, read, status, delete, rename, photo uploads) changes
// what later requests see. "Tiệm Bánh Lan" holds a dozen conversations on every kind of channel, in every
// status, with unread counts and one group, and between them every kind of message the chat draws; photos are
// presigned to the service's own loopback address and then served back from it.
class DemoChatStore {
public:
    // Installs the routes over one store and hands the store back (the demo customer writes into it).
    static std::shared_ptr<DemoChatStore> install(FakeService& service);

    explicit DemoChatStore(QUrl base);

    FakeReply list(const RecordedRequest& request) const;
    FakeReply conversation(const RecordedRequest& request) const;
    FakeReply messages(const RecordedRequest& request) const;
    FakeReply send(const RecordedRequest& request);
    FakeReply react(const RecordedRequest& request);
    FakeReply read(const RecordedRequest& request);
    FakeReply setStatus(const RecordedRequest& request);
    FakeReply deleteMessage(const RecordedRequest& request);
    FakeReply rename(const RecordedRequest& request);
    FakeReply presign(const RecordedRequest& request);
    FakeReply store(const RecordedRequest& request);
    FakeReply media(const RecordedRequest& request) const;

    // The demo customer writes again in one of the own workspace's open chats, as a customer would: the
    // message arrives, the chat's last message and unread count follow. Returns the conversation's id.
    QString customerWrites();
    // The own workspace's conversations linked to a customer record, in the list's order.
    QJsonArray conversationsOf(const QString& customerId) const;
    // The customer record was renamed: its conversations' contact takes the name, as the service keeps them.
    void customerRenamed(const QString& customerId, const QString& name);
    // Called when the contact of a conversation linked to a customer is renamed: the service renames the
    // customer with it (its id, the conversation's channel, the new name).
    void onContactRenamed(std::function<void(const QString& customerId, const QString& channelType,
                                             const QString& name)> renamed)
    {
        m_contactRenamed = std::move(renamed);
    }

private:
    struct Chat {
        QString workspaceId;
        QJsonObject conversation; // wire form
        QList<QJsonObject> messages; // oldest first, wire form
    };
    void seed();
    Chat& add(const QString& workspaceId, QJsonObject conversation);
    QJsonObject& append(Chat& chat, QJsonObject message);
    Chat* chatFor(const RecordedRequest& request);
    const Chat* chatFor(const RecordedRequest& request) const;

    QList<std::shared_ptr<Chat>> m_chats;
    PresignedMedia m_files;
    int m_nextId = 1;
    int m_customerTurn = 0;
    std::function<void(const QString&, const QString&, const QString&)> m_contactRenamed;
};

} // namespace marovelle::fakes
