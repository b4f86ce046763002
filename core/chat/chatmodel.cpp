/*
 * The record-independent half of a chat's model: changes in its two load states come out as the
 * model's own signals, and the screen's reads start on the main one. That state sits behind a
 * pointer so that endWork() can end it early; work() dereferences it unchecked, so no read may
 * start afterwards.
 */
#include "chatmodel.h"

#include <QCoreApplication>

namespace marovelle {

ChatModelBase::ChatModelBase(const ChatPolicy& policy, QObject* parent)
    : QObject(parent), m_policy(policy), m_launch(processWorkLauncher()), m_load(std::make_unique<LoadState>())
{
    connect(m_load.get(), &LoadState::busyChanged, this, &ChatModelBase::isLoadingChanged);
    connect(m_load.get(), &LoadState::errorChanged, this, &ChatModelBase::errorMessageChanged);
    connect(&m_older, &LoadState::busyChanged, this, &ChatModelBase::isLoadingOlderChanged);
}

ChatModelBase::~ChatModelBase()
{
    // Does nothing when a chat's destructor has already called it.
    endWork();
}

const std::optional<QString>& ChatModelBase::errorMessage() const
{
    static const std::optional<QString> none;
    return m_load ? m_load->error() : none; // none once the work ended with the model
}

QString ChatModelBase::where(const char* operation) const
{
    // metaObject() is virtual, so the chat's own class is named: in marovelle::ChatModelBase the
    // last :: is at 9, so 11 characters go.
    QString name = QString::fromLatin1(metaObject()->className()); // without its namespace
    if (const qsizetype at = name.lastIndexOf(u"::"); at >= 0)
        name.remove(0, at + 2);
    return name + u'.' + QLatin1StringView(operation);
}

void ChatModelBase::setHasOlder(bool value)
{
    if (m_hasOlder == value)
        return;
    m_hasOlder = value;
    Q_EMIT hasOlderChanged();
}

ProgressHandler ChatModelBase::uploadReporter()
{
    auto report = whileAlive(&m_sending, [progress = &m_sending](double fraction) { progress->advanceUpload(fraction); });
    return [report](double fraction) {
        // Queued even from the GUI thread, so the report runs only from the application object's
        // event loop.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [report, fraction] { report(fraction); }, Qt::QueuedConnection);
    };
}

void ChatModelBase::setReplyingToId(const QString& id)
{
    if (m_replyingToId == id)
        return;
    m_replyingToId = id;
    Q_EMIT replyingToChanged();
}

void ChatModelBase::startLoad()
{
    // Not through m_launch: the coroutine uses this, so it must not outlive the model.
    work().launch([this]() -> QCoro::Task<> { co_await load(); });
}

void ChatModelBase::startRefresh()
{
    work().launch([this]() -> QCoro::Task<> { co_await refresh(); });
}

void ChatModelBase::startLoadOlder()
{
    work().launch([this]() -> QCoro::Task<> { co_await loadOlder(); });
}

} // namespace marovelle
