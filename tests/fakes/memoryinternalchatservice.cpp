/*
 * Turns each chat operation into a Call record and parks it until the test supplies the outcome.
 * Each method fills only the fields its arguments map to, so the rest keep their defaults, and
 * names the operation so that the test can tell held calls apart. Operations with a result go
 * through ask with the result type, those without one through wait, and the upload through
 * askUpload. No chat state is kept here: creating a group, for example, does not change what a
 * later list call returns.
 */
#include "memoryinternalchatservice.h"

using namespace Qt::StringLiterals;

namespace marovelle::fakes {

// The operation name is all there is to record. The template argument of ask fixes the type the
// test must answer with, here the whole list of summaries.
QCoro::Task<QList<InternalChatSummary>> MemoryInternalChatService::internalChats() {
    Call call;
    call.operation = u"internalChats"_s;
    co_return co_await ask<QList<InternalChatSummary>>(std::move(call));
}

QCoro::Task<InternalUnreadSummary> MemoryInternalChatService::internalUnreadSummary() {
    Call call;
    call.operation = u"internalUnreadSummary"_s;
    co_return co_await ask<InternalUnreadSummary>(std::move(call));
}

QCoro::Task<QList<DirectoryUser>> MemoryInternalChatService::internalDirectory() {
    Call call;
    call.operation = u"internalDirectory"_s;
    co_return co_await ask<QList<DirectoryUser>>(std::move(call));
}

// The members travel in the shared ids field: a group "Team" with members "u1" and "u2" is
// recorded as name "Team" and ids {"u1", "u2"}.
QCoro::Task<InternalChatDetail> MemoryInternalChatService::createGroup(QString name, QList<QString> memberIds) {
    Call call;
    call.operation = u"createGroup"_s;
    call.name = std::move(name);
    call.ids = std::move(memberIds);
    co_return co_await ask<InternalChatDetail>(std::move(call));
}

// Records the other person in userId and leaves chatId empty, because the caller does not know the
// chat until the answer brings its detail.
QCoro::Task<InternalChatDetail> MemoryInternalChatService::openDirectChat(QString userId) {
    Call call;
    call.operation = u"openDirectChat"_s;
    call.userId = std::move(userId);
    co_return co_await ask<InternalChatDetail>(std::move(call));
}

// The id parameter is a chat id, so it is recorded as chatId, the field a test checks for every
// operation on an existing chat.
QCoro::Task<InternalChatDetail> MemoryInternalChatService::internalChatDetail(QString id) {
    Call call;
    call.operation = u"internalChatDetail"_s;
    call.chatId = std::move(id);
    co_return co_await ask<InternalChatDetail>(std::move(call));
}

QCoro::Task<InternalChatDetail> MemoryInternalChatService::renameChat(QString id, QString name) {
    Call call;
    call.operation = u"renameChat"_s;
    call.chatId = std::move(id);
    call.name = std::move(name);
    co_return co_await ask<InternalChatDetail>(std::move(call));
}

// There is no value to hand back, so this awaits wait instead of ask; the caller resumes once the
// test settles the call.
QCoro::Task<> MemoryInternalChatService::setChatMuted(QString id, bool muted) {
    Call call;
    call.operation = u"setChatMuted"_s;
    call.chatId = std::move(id);
    call.muted = muted;
    co_await wait(std::move(call));
}

// Several users go into ids, whereas removeMember takes one user and records it in userId; a test
// has to look in the matching field.
QCoro::Task<> MemoryInternalChatService::addMembers(QString chatId, QList<QString> userIds) {
    Call call;
    call.operation = u"addMembers"_s;
    call.chatId = std::move(chatId);
    call.ids = std::move(userIds);
    co_await wait(std::move(call));
}

QCoro::Task<> MemoryInternalChatService::removeMember(QString chatId, QString userId) {
    Call call;
    call.operation = u"removeMember"_s;
    call.chatId = std::move(chatId);
    call.userId = std::move(userId);
    co_await wait(std::move(call));
}

// The role is recorded as the string received, with no check against a set of known roles.
QCoro::Task<> MemoryInternalChatService::setMemberRole(QString chatId, QString userId, QString role) {
    Call call;
    call.operation = u"setMemberRole"_s;
    call.chatId = std::move(chatId);
    call.userId = std::move(userId);
    call.role = std::move(role);
    co_await wait(std::move(call));
}

// An absent before stays std::nullopt in the record, so a test can tell a request without a cursor
// from one carrying an empty string.
QCoro::Task<InternalMessagesPage> MemoryInternalChatService::internalMessages(QString chatId,
                                                                              std::optional<QString> before) {
    Call call;
    call.operation = u"internalMessages"_s;
    call.chatId = std::move(chatId);
    call.before = std::move(before);
    co_return co_await ask<InternalMessagesPage>(std::move(call));
}

// The overload without mentions. It leaves ids empty and is recorded under the plain function
// name, which keeps it apart from the overload that takes mentions.
QCoro::Task<InternalMessage> MemoryInternalChatService::sendInternalMessage(QString chatId, QString type,
                                                                            QString content,
                                                                            std::optional<QString> mediaUrl,
                                                                            std::optional<QString> fileName,
                                                                            std::optional<QString> replyToId) {
    Call call;
    call.operation = u"sendInternalMessage"_s;
    call.chatId = std::move(chatId);
    call.type = std::move(type);
    call.content = std::move(content);
    call.mediaUrl = std::move(mediaUrl);
    call.fileName = std::move(fileName);
    call.replyToId = std::move(replyToId);
    co_return co_await ask<InternalMessage>(std::move(call));
}

// The image addresses share the ids field with member and mention ids, in the order given; the
// operation name tells which kind the list holds.
QCoro::Task<InternalMessage> MemoryInternalChatService::sendInternalImages(QString chatId, QList<QString> urls,
                                                                           std::optional<QString> replyToId) {
    Call call;
    call.operation = u"sendInternalImages"_s;
    call.chatId = std::move(chatId);
    call.ids = std::move(urls);
    call.replyToId = std::move(replyToId);
    co_return co_await ask<InternalMessage>(std::move(call));
}

QCoro::Task<> MemoryInternalChatService::deleteInternalMessage(QString chatId, QString messageId) {
    Call call;
    call.operation = u"deleteInternalMessage"_s;
    call.chatId = std::move(chatId);
    call.messageId = std::move(messageId);
    co_await wait(std::move(call));
}

// The emoji stays optional in the record, so passing none remains distinct from passing an empty
// string.
QCoro::Task<ReactionResult> MemoryInternalChatService::reactInternalMessage(QString chatId, QString messageId,
                                                                            std::optional<QString> emoji) {
    Call call;
    call.operation = u"reactInternalMessage"_s;
    call.chatId = std::move(chatId);
    call.messageId = std::move(messageId);
    call.emoji = std::move(emoji);
    co_return co_await ask<ReactionResult>(std::move(call));
}

QCoro::Task<InternalMessage>
MemoryInternalChatService::sendInternalMessage(QString chatId, QString type, QString content,
                                               std::optional<QString> mediaUrl, std::optional<QString> fileName,
                                               std::optional<QString> replyToId, QList<QString> mentions) {
    Call call;
    // This name differs from the C++ function name on purpose of matching: a test waiting for
    // "sendInternalMessage" does not find a call made with mentions, even when the mention list is
    // empty.
    call.operation = u"sendInternalMessageMentioning"_s;
    call.chatId = std::move(chatId);
    call.type = std::move(type);
    call.content = std::move(content);
    call.mediaUrl = std::move(mediaUrl);
    call.fileName = std::move(fileName);
    call.replyToId = std::move(replyToId);
    call.ids = std::move(mentions);
    co_return co_await ask<InternalMessage>(std::move(call));
}

QCoro::Task<> MemoryInternalChatService::markInternalChatRead(QString chatId) {
    Call call;
    call.operation = u"markInternalChatRead"_s;
    call.chatId = std::move(chatId);
    co_await wait(std::move(call));
}

QCoro::Task<UploadResult> MemoryInternalChatService::uploadImage(QByteArray data, QString filename, QString mimeType,
                                                                 ProgressHandler progress)
{
    // Not a coroutine: the task made by askUpload is returned as it is, and the arguments are
    // moved straight into it. No Call is built here, unlike in the other methods.
    return askUpload<UploadResult>(std::move(data), std::move(filename), std::move(mimeType), std::move(progress));
}

} // namespace marovelle::fakes
