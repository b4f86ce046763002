// Membership, roles, renaming, muting and leaving, and the screen's entry points.

#include "internalchatviewmodel.h"

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

const QString adminRole = u"admin"_s;
const QString memberRole = u"member"_s;

} // namespace

QCoro::Task<> InternalChatViewModel::add(QList<QString> userIds)
{
    auto addCall = work().run(
        u"InternalChatViewModel.add"_s,
        [service = m_service, chatId = m_summary.id, userIds = std::move(userIds)] {
            return service->addMembers(chatId, userIds);
        },
        LoadState::Busy::Quiet);
    if (!co_await std::move(addCall))
        co_return; // nothing changed at the service: nothing to reload
    co_await afterMembershipChange();
}

QCoro::Task<> InternalChatViewModel::remove(QString userId)
{
    auto removeCall = work().run(
        u"InternalChatViewModel.remove"_s,
        [service = m_service, chatId = m_summary.id, userId = std::move(userId)] {
            return service->removeMember(chatId, userId);
        },
        LoadState::Busy::Quiet);
    if (!co_await std::move(removeCall))
        co_return;
    co_await afterMembershipChange();
}

QCoro::Task<> InternalChatViewModel::setRole(QString userId, bool admin)
{
    auto roleCall = work().run(
        u"InternalChatViewModel.setRole"_s,
        [service = m_service, chatId = m_summary.id, userId = std::move(userId), role = admin ? adminRole : memberRole] {
            return service->setMemberRole(chatId, userId, role);
        },
        LoadState::Busy::Quiet);
    if (!co_await std::move(roleCall))
        co_return;
    co_await afterMembershipChange();
}

QCoro::Task<> InternalChatViewModel::afterMembershipChange()
{
    // The members shown stay as they were when the detail fails; the refresh below still brings the event's
    // message.
    auto detailCall = work().run(
        u"InternalChatViewModel.detail"_s,
        [service = m_service, chatId = m_summary.id] {
            return optionally([service, chatId] { return service->internalChatDetail(chatId); });
        },
        LoadState::Busy::Quiet);
    const std::optional<std::optional<InternalChatDetail>> detail = co_await std::move(detailCall);
    if (detail && *detail)
        setDetail(std::move(**detail));
    co_await refresh();
}

QCoro::Task<> InternalChatViewModel::rename(QString name)
{
    auto renameCall = work().run(
        u"InternalChatViewModel.rename"_s,
        [service = m_service, chatId = m_summary.id, name = std::move(name)] { return service->renameChat(chatId, name); },
        LoadState::Busy::Quiet);
    if (std::optional<InternalChatDetail> detail = co_await std::move(renameCall))
        setDetail(std::move(*detail));
}

QCoro::Task<> InternalChatViewModel::toggleMute()
{
    const bool muted = !isMuted();
    auto muteCall = work().run(
        u"InternalChatViewModel.toggleMute"_s,
        [service = m_service, chatId = m_summary.id, muted] { return service->setChatMuted(chatId, muted); },
        LoadState::Busy::Quiet);
    // Before the detail arrives nothing local changes: the row stays as the list gave it.
    if (co_await std::move(muteCall) && m_detail) {
        InternalChatDetail flipped = *m_detail;
        flipped.muted = muted;
        setDetail(std::move(flipped));
    }
}

QCoro::Task<bool> InternalChatViewModel::leave()
{
    auto leaveCall = work().run(
        u"InternalChatViewModel.leave"_s,
        [service = m_service, chatId = m_summary.id, myId = m_myId] { return service->removeMember(chatId, myId); },
        LoadState::Busy::Quiet);
    co_return co_await std::move(leaveCall);
}

// --- The screen's entry points --------------------------------------------------------------------------

void InternalChatViewModel::beginEnsureLoaded(const QString& messageId)
{
    work().launch([this, messageId]() -> QCoro::Task<> {
        const bool found = co_await ensureLoaded(messageId);
        Q_EMIT messageFound(messageId, found);
    });
}

void InternalChatViewModel::beginSend(const QString& text, const QStringList& mentions)
{
    auto done = whileAlive(this, [this](bool accepted) { Q_EMIT sent(accepted); });
    launcher()([this, text, mentions, done]() -> QCoro::Task<> { done(co_await send(text, mentions)); });
}

void InternalChatViewModel::beginSendFile(const QByteArray& data, const QString& filename, const QString& mimeType)
{
    launcher()([this, data, filename, mimeType]() -> QCoro::Task<> { co_await sendFile(data, filename, mimeType); });
}

void InternalChatViewModel::beginSendImages(QList<ImageItem> items)
{
    launcher()([this, items = std::move(items)]() -> QCoro::Task<> { co_await sendImages(items); });
}

void InternalChatViewModel::beginReact(const QString& messageId, const QString& emoji)
{
    if (const std::optional<InternalMessage> message = findMessage(messageId)) {
        launcher()([this, message = *message, emoji]() -> QCoro::Task<> { co_await react(message, emoji); });
    }
}

void InternalChatViewModel::beginDelete(const QString& messageId)
{
    if (const std::optional<InternalMessage> message = findMessage(messageId)) {
        launcher()([this, message = *message]() -> QCoro::Task<> { co_await deleteMessage(message); });
    }
}

void InternalChatViewModel::beginAdd(const QStringList& userIds)
{
    launcher()([this, userIds]() -> QCoro::Task<> { co_await add(userIds); });
}

void InternalChatViewModel::beginRemove(const QString& userId)
{
    launcher()([this, userId]() -> QCoro::Task<> { co_await remove(userId); });
}

void InternalChatViewModel::beginSetRole(const QString& userId, bool admin)
{
    launcher()([this, userId, admin]() -> QCoro::Task<> { co_await setRole(userId, admin); });
}

void InternalChatViewModel::beginRename(const QString& name)
{
    launcher()([this, name]() -> QCoro::Task<> { co_await rename(name); });
}

void InternalChatViewModel::beginToggleMute()
{
    launcher()([this]() -> QCoro::Task<> { co_await toggleMute(); });
}

void InternalChatViewModel::beginLeave()
{
    auto done = whileAlive(this, [this](bool ended) { Q_EMIT left(ended); });
    launcher()([this, done]() -> QCoro::Task<> { done(co_await leave()); });
}

void InternalChatViewModel::replyToMessage(const QString& messageId)
{
    setReplyTo(findMessage(messageId));
}

} // namespace marovelle
