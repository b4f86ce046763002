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
    return changeMembers("add", [service = m_service, chatId = chatId(), userIds = std::move(userIds)] {
        return service->addMembers(chatId, userIds);
    });
}

QCoro::Task<> InternalChatViewModel::remove(QString userId)
{
    return changeMembers("remove", [service = m_service, chatId = chatId(), userId = std::move(userId)] {
        return service->removeMember(chatId, userId);
    });
}

QCoro::Task<> InternalChatViewModel::setRole(QString userId, bool admin)
{
    return changeMembers("setRole", [service = m_service, chatId = chatId(), userId = std::move(userId),
                                     role = admin ? adminRole : memberRole] {
        return service->setMemberRole(chatId, userId, role);
    });
}

QCoro::Task<> InternalChatViewModel::changeMembers(const char* operation, std::function<QCoro::Task<>()> change)
{
    auto changeCall = run(operation, std::move(change));
    if (!co_await std::move(changeCall))
        co_return; // nothing changed at the service: nothing to reload
    // The members shown stay as they were when the detail fails; the refresh still brings the event's message.
    co_await fetchDetail();
    co_await refresh();
}

QCoro::Task<> InternalChatViewModel::rename(QString name)
{
    auto renameCall = run("rename", [service = m_service, chatId = chatId(), name = std::move(name)] {
        return service->renameChat(chatId, name);
    });
    if (std::optional<InternalChatDetail> detail = co_await std::move(renameCall))
        setDetail(std::move(*detail));
}

QCoro::Task<> InternalChatViewModel::toggleMute()
{
    const bool muted = !isMuted();
    auto muteCall = run("toggleMute", [service = m_service, chatId = chatId(), muted] {
        return service->setChatMuted(chatId, muted);
    });
    // Before the detail arrives nothing local changes: the row stays as the list gave it.
    if (co_await std::move(muteCall) && m_detail) {
        InternalChatDetail flipped = *m_detail;
        flipped.muted = muted;
        setDetail(std::move(flipped));
    }
}

QCoro::Task<bool> InternalChatViewModel::leave()
{
    auto leaveCall = run("leave", [service = m_service, chatId = chatId(), myId = m_myId] {
        return service->removeMember(chatId, myId);
    });
    co_return co_await std::move(leaveCall);
}

// --- The screen's entry points --------------------------------------------------------------------------

void InternalChatViewModel::startLeave()
{
    auto done = whileAlive(this, [this](bool ended) { Q_EMIT left(ended); });
    launcher()([this, done]() -> QCoro::Task<> { done(co_await leave()); });
}

} // namespace marovelle
