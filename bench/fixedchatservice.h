/*
 * Supplies the chat benchmarks with canned data: two services that answer from public fields, and
 * a generator of numbered messages. A benchmark fills `page` before the model asks for messages,
 * and may replace it between two calls to choose what the next one brings. QCoro tasks start
 * running when called and these bodies await nothing, so each reply is ready when the call
 * returns. Calls that have no field behind them do nothing or give a default-constructed value.
 */
#pragma once

#include "conversations/chatservice.h"
#include "internalchat/internalchatservice.h"

#include <QDateTime>

// A chat service for the chat benchmarks: it answers at once, the messages with the page it was given, so that
// what a benchmark measures is the chat model's work and not the service's.
class FixedChatService final : public marovelle::ChatService {
public:
    marovelle::Paged<marovelle::Message> page;
    QCoro::Task<marovelle::Paged<marovelle::Conversation>> conversations(std::optional<marovelle::ConversationStatus>,
                                                                         std::optional<QString>, int, int) override
    {
        co_return marovelle::Paged<marovelle::Conversation>{};
    }
    QCoro::Task<marovelle::Conversation> conversation(QString) override { co_return marovelle::Conversation{}; }
    QCoro::Task<marovelle::Paged<marovelle::Message>> messages(QString, int, int) override
    {
        // Hands out a copy, so `page` keeps its rows and a later call gets them again, whatever
        // conversation or page number it names.
        co_return marovelle::Paged<marovelle::Message>(page);
    }
    using ChatService::sendMessage;
    // Overriding one overload would hide the base class's others of the same name, which is why
    // the using-declaration stands above. The text sent is dropped and the reply carries none of
    // it.
    QCoro::Task<marovelle::Message> sendMessage(QString, QString, QString, std::optional<QString>) override
    {
        co_return marovelle::Message{};
    }
    // The bare co_return is what makes this body a coroutine and so gives the caller a finished
    // task.
    QCoro::Task<> markRead(QString) override { co_return; }
    QCoro::Task<> setStatus(QString, marovelle::ConversationStatus) override { co_return; }
    QCoro::Task<> deleteMessage(QString, QString) override { co_return; }
    // The progress handler is never called.
    QCoro::Task<marovelle::UploadResult> uploadImage(QByteArray, QString, QString, marovelle::ProgressHandler) override
    {
        co_return marovelle::UploadResult{};
    }
};

// The i-th message of the benches' long chat: a customer's or an agent's, 30 seconds after the one before.
inline marovelle::Message chatBenchMessage(int i)
{
    // Everything here follows from `i` alone, so building the same number twice gives equal
    // messages. That lets a fresh page overlap a history: numbers 9971 to 10010 against a history
    // of 1 to 10000 share 30 messages and bring 10 new ones.
    marovelle::Message m;
    m.id = QStringLiteral("m%1").arg(i);
    m.conversationId = QStringLiteral("c-1");
    // Every third message is the agent's: 3 is, 4 and 5 are the contact's.
    m.senderType = i % 3 == 0 ? marovelle::SenderType::Agent : marovelle::SenderType::Contact;
    m.content = QStringLiteral("Tin nhắn số %1 về đơn bánh kem").arg(i);
    m.status = marovelle::MessageStatus::Delivered;
    // Widened before multiplying, so a large `i` can't overflow int. Message 10 falls 300 seconds
    // after the base time, and UTC keeps the value independent of the machine's time zone.
    m.createdAt = QDateTime::fromSecsSinceEpoch(1714550400 + qint64(i) * 30, Qt::UTC);
    return m;
}

// The internal chat's, likewise: its messages from `page`, its detail from `detail`.
class FixedInternalChatService final : public marovelle::InternalChatService {
public:
    marovelle::InternalMessagesPage page;
    QCoro::Task<QList<marovelle::InternalChatSummary>> internalChats() override {
        co_return QList<marovelle::InternalChatSummary>{};
    }
    QCoro::Task<marovelle::InternalUnreadSummary> internalUnreadSummary() override {
        co_return marovelle::InternalUnreadSummary{};
    }
    QCoro::Task<QList<marovelle::DirectoryUser>> internalDirectory() override {
        co_return QList<marovelle::DirectoryUser>{};
    }
    QCoro::Task<marovelle::InternalChatDetail> createGroup(QString, QList<QString>) override {
        co_return marovelle::InternalChatDetail{};
    }
    QCoro::Task<marovelle::InternalChatDetail> openDirectChat(QString) override {
        co_return marovelle::InternalChatDetail{};
    }
    QCoro::Task<marovelle::InternalChatDetail> internalChatDetail(QString) override { co_return detail; }
    QCoro::Task<marovelle::InternalChatDetail> renameChat(QString, QString) override {
        co_return marovelle::InternalChatDetail{};
    }
    QCoro::Task<> setChatMuted(QString, bool) override { co_return; }
    QCoro::Task<> addMembers(QString, QList<QString>) override { co_return; }
    QCoro::Task<> removeMember(QString, QString) override { co_return; }
    QCoro::Task<> setMemberRole(QString, QString, QString) override { co_return; }
    QCoro::Task<marovelle::InternalMessagesPage> internalMessages(QString, std::optional<QString>) override {
        // The optional argument is ignored, so a refresh and a load of older messages both get
        // whatever `page` holds at that moment; the benchmark must put the right rows there first.
        co_return marovelle::InternalMessagesPage(page);
    }
    using InternalChatService::sendInternalMessage;
    QCoro::Task<marovelle::InternalMessage> sendInternalMessage(QString, QString, QString, std::optional<QString>,
                                                                std::optional<QString>,
                                                                std::optional<QString>) override {
        co_return marovelle::InternalMessage{};
    }
    QCoro::Task<> deleteInternalMessage(QString, QString) override { co_return; }
    QCoro::Task<> markInternalChatRead(QString) override { co_return; }
    QCoro::Task<marovelle::UploadResult> uploadImage(QByteArray, QString, QString,
                                                     marovelle::ProgressHandler) override {
        co_return marovelle::UploadResult{};
    }

    // Stays default-constructed unless a benchmark assigns it before the model asks.
    marovelle::InternalChatDetail detail;
};
