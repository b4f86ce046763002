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
    QPointer<InternalChatViewModel> self(this);
    auto service = m_service;
    try {
        co_await service->addMembers(m_summary.id, std::move(userIds));
    } catch (const CancelledError&) {
        co_return;
    } catch (const std::exception& e) {
        if (self)
            setErrorMessage(describeException(e));
        co_return; // nothing changed at the service: nothing to reload
    }
    co_await afterMembershipChange(self);
}

QCoro::Task<> InternalChatViewModel::remove(QString userId)
{
    QPointer<InternalChatViewModel> self(this);
    auto service = m_service;
    try {
        co_await service->removeMember(m_summary.id, std::move(userId));
    } catch (const CancelledError&) {
        co_return;
    } catch (const std::exception& e) {
        if (self)
            setErrorMessage(describeException(e));
        co_return;
    }
    co_await afterMembershipChange(self);
}

QCoro::Task<> InternalChatViewModel::setRole(QString userId, bool admin)
{
    QPointer<InternalChatViewModel> self(this);
    auto service = m_service;
    QString role = admin ? adminRole : memberRole;
    try {
        co_await service->setMemberRole(m_summary.id, std::move(userId), std::move(role));
    } catch (const CancelledError&) {
        co_return;
    } catch (const std::exception& e) {
        if (self)
            setErrorMessage(describeException(e));
        co_return;
    }
    co_await afterMembershipChange(self);
}

QCoro::Task<> InternalChatViewModel::afterMembershipChange(QPointer<InternalChatViewModel> self)
{
    if (!self)
        co_return;
    auto service = m_service;
    const QString chatId = m_summary.id;
    try {
        InternalChatDetail detail = co_await service->internalChatDetail(chatId);
        if (self)
            setDetail(std::move(detail));
    } catch (const std::exception&) {
        // The members shown stay as they were; the refresh below still brings the event's message.
    }
    if (self)
        co_await refresh();
}

QCoro::Task<> InternalChatViewModel::rename(QString name)
{
    QPointer<InternalChatViewModel> self(this);
    auto service = m_service;
    try {
        InternalChatDetail detail = co_await service->renameChat(m_summary.id, std::move(name));
        if (self)
            setDetail(std::move(detail));
    } catch (const CancelledError&) {
    } catch (const std::exception& e) {
        if (self)
            setErrorMessage(describeException(e));
    }
}

QCoro::Task<> InternalChatViewModel::toggleMute()
{
    QPointer<InternalChatViewModel> self(this);
    auto service = m_service;
    const bool muted = !isMuted();
    try {
        co_await service->setChatMuted(m_summary.id, muted);
        // Before the detail arrives nothing local changes: the row stays as the list gave it.
        if (self && m_detail) {
            InternalChatDetail flipped = *m_detail;
            flipped.muted = muted;
            setDetail(std::move(flipped));
        }
    } catch (const CancelledError&) {
    } catch (const std::exception& e) {
        if (self)
            setErrorMessage(describeException(e));
    }
}

QCoro::Task<bool> InternalChatViewModel::leave()
{
    QPointer<InternalChatViewModel> self(this);
    auto service = m_service;
    try {
        co_await service->removeMember(m_summary.id, m_myId);
        co_return true;
    } catch (const CancelledError&) {
    } catch (const std::exception& e) {
        if (self)
            setErrorMessage(describeException(e));
    }
    co_return false;
}

// --- The screen's entry points --------------------------------------------------------------------------

void InternalChatViewModel::beginLoad()
{
    m_scope.launch([this]() -> QCoro::Task<> { co_await load(); });
}

void InternalChatViewModel::beginRefresh()
{
    m_scope.launch([this]() -> QCoro::Task<> { co_await refresh(); });
}

void InternalChatViewModel::beginLoadOlder()
{
    m_scope.launch([this]() -> QCoro::Task<> { co_await loadOlder(); });
}

void InternalChatViewModel::beginEnsureLoaded(const QString& messageId)
{
    m_scope.launch([this, messageId]() -> QCoro::Task<> {
        const bool found = co_await ensureLoaded(messageId);
        Q_EMIT messageFound(messageId, found);
    });
}

void InternalChatViewModel::beginSend(const QString& text, const QStringList& mentions)
{
    auto done = whileAlive(this, [this](bool accepted) { Q_EMIT sent(accepted); });
    m_launch([this, text, mentions, done]() -> QCoro::Task<> { done(co_await send(text, mentions)); });
}

void InternalChatViewModel::beginSendFile(const QByteArray& data, const QString& filename, const QString& mimeType)
{
    m_launch([this, data, filename, mimeType]() -> QCoro::Task<> { co_await sendFile(data, filename, mimeType); });
}

void InternalChatViewModel::beginSendImages(QList<ImageItem> items)
{
    m_launch([this, items = std::move(items)]() -> QCoro::Task<> { co_await sendImages(items); });
}

void InternalChatViewModel::beginReact(const QString& messageId, const QString& emoji)
{
    if (const std::optional<InternalMessage> message = findMessage(messageId)) {
        m_launch([this, message = *message, emoji]() -> QCoro::Task<> { co_await react(message, emoji); });
    }
}

void InternalChatViewModel::beginDelete(const QString& messageId)
{
    if (const std::optional<InternalMessage> message = findMessage(messageId)) {
        m_launch([this, message = *message]() -> QCoro::Task<> { co_await deleteMessage(message); });
    }
}

void InternalChatViewModel::beginAdd(const QStringList& userIds)
{
    m_launch([this, userIds]() -> QCoro::Task<> { co_await add(userIds); });
}

void InternalChatViewModel::beginRemove(const QString& userId)
{
    m_launch([this, userId]() -> QCoro::Task<> { co_await remove(userId); });
}

void InternalChatViewModel::beginSetRole(const QString& userId, bool admin)
{
    m_launch([this, userId, admin]() -> QCoro::Task<> { co_await setRole(userId, admin); });
}

void InternalChatViewModel::beginRename(const QString& name)
{
    m_launch([this, name]() -> QCoro::Task<> { co_await rename(name); });
}

void InternalChatViewModel::beginToggleMute()
{
    m_launch([this]() -> QCoro::Task<> { co_await toggleMute(); });
}

void InternalChatViewModel::beginLeave()
{
    auto done = whileAlive(this, [this](bool ended) { Q_EMIT left(ended); });
    m_launch([this, done]() -> QCoro::Task<> { done(co_await leave()); });
}

void InternalChatViewModel::replyToMessage(const QString& messageId)
{
    setReplyTo(findMessage(messageId));
}

} // namespace marovelle
