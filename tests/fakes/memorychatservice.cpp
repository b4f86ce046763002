/*
 * Turns chat requests into Call records, each with the name of its operation and the arguments
 * given, and hands them on to be answered. Operations with a result await ask for the type they
 * return, while those without one await wait. Fields an operation doesn't use are left untouched,
 * so the operation name tells which ones carry meaning. Image uploads skip the record and go
 * through askUpload. The methods keep nothing themselves between calls.
 */
#include "memorychatservice.h"

using namespace Qt::StringLiterals;

namespace marovelle::fakes {

// The arguments are taken by value because a coroutine may be suspended after its caller's
// variables are gone; its own copies live as long as it does.
QCoro::Task<Paged<Conversation>> MemoryChatService::conversations(std::optional<ConversationStatus> status,
                                                                  std::optional<QString> search, int page, int limit)
{
    Call call;
    call.operation = u"conversations"_s;
    call.status = status;
    call.search = std::move(search);
    call.page = page;
    call.limit = limit;
    // The record is moved away here, so it must be complete before this line and not be read after
    // it.
    co_return co_await ask<Paged<Conversation>>(std::move(call));
}

QCoro::Task<Conversation> MemoryChatService::conversation(QString id)
{
    Call call;
    call.operation = u"conversation"_s;
    call.conversationId = std::move(id);
    co_return co_await ask<Conversation>(std::move(call));
}

QCoro::Task<Paged<Message>> MemoryChatService::messages(QString conversationId, int page, int limit)
{
    Call call;
    call.operation = u"messages"_s;
    call.conversationId = std::move(conversationId);
    call.page = page;
    call.limit = limit;
    co_return co_await ask<Paged<Message>>(std::move(call));
}

QCoro::Task<Message> MemoryChatService::sendMessage(QString conversationId, QString content, QString type,
                                                    std::optional<QString> mediaUrl)
{
    Call call;
    call.operation = u"sendMessage"_s;
    call.conversationId = std::move(conversationId);
    call.content = std::move(content);
    call.type = std::move(type);
    call.mediaUrl = std::move(mediaUrl);
    co_return co_await ask<Message>(std::move(call));
}

// Records the same operation name as the shorter overload, so the two differ only in
// replyToMessageId, which the other leaves unset. Code that matches on the name sees both.
QCoro::Task<Message> MemoryChatService::sendMessage(QString conversationId, QString content, QString type,
                                                    std::optional<QString> mediaUrl,
                                                    std::optional<QString> replyToMessageId)
{
    Call call;
    call.operation = u"sendMessage"_s;
    call.conversationId = std::move(conversationId);
    call.content = std::move(content);
    call.type = std::move(type);
    call.mediaUrl = std::move(mediaUrl);
    call.replyToMessageId = std::move(replyToMessageId);
    co_return co_await ask<Message>(std::move(call));
}

// The result is a list of reactions and not just the one sent, so an answer prepared for this
// operation must have the list type.
QCoro::Task<QList<MessageReaction>> MemoryChatService::react(QString conversationId, QString messageId, QString icon)
{
    Call call;
    call.operation = u"react"_s;
    call.conversationId = std::move(conversationId);
    call.messageId = std::move(messageId);
    call.icon = std::move(icon);
    co_return co_await ask<QList<MessageReaction>>(std::move(call));
}

QCoro::Task<> MemoryChatService::markRead(QString conversationId)
{
    Call call;
    call.operation = u"markRead"_s;
    call.conversationId = std::move(conversationId);
    // Awaiting without a result still matters: the caller's task finishes only after wait does, so
    // a test can observe the time in between.
    co_await wait(std::move(call));
}

QCoro::Task<> MemoryChatService::setStatus(QString conversationId, ConversationStatus status)
{
    Call call;
    call.operation = u"setStatus"_s;
    call.conversationId = std::move(conversationId);
    // The same field carries the filter in conversations, so its meaning depends on the operation:
    // here it is the status to set.
    call.status = status;
    co_await wait(std::move(call));
}

QCoro::Task<> MemoryChatService::deleteMessage(QString conversationId, QString messageId)
{
    Call call;
    call.operation = u"deleteMessage"_s;
    call.conversationId = std::move(conversationId);
    call.messageId = std::move(messageId);
    co_await wait(std::move(call));
}

QCoro::Task<QString> MemoryChatService::renameContact(QString conversationId, QString name)
{
    Call call;
    call.operation = u"renameContact"_s;
    call.conversationId = std::move(conversationId);
    call.name = std::move(name);
    co_return co_await ask<QString>(std::move(call));
}

QCoro::Task<UploadResult> MemoryChatService::uploadImage(QByteArray data, QString filename, QString mimeType,
                                                         ProgressHandler progress)
{
    // Not a coroutine itself: it returns the task from askUpload directly, so the arguments,
    // including the progress handler, are moved on at once and no frame is kept here.
    return askUpload<UploadResult>(std::move(data), std::move(filename), std::move(mimeType), std::move(progress));
}

} // namespace marovelle::fakes
