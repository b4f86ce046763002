#include "reminderscontroller.h"

#include "foundation/clock.h"
#include "reminders/apiinternalreminderservice.h"

namespace marovelle {

RemindersController::RemindersController(QObject* parent) : QObject(parent) {}

RemindersController::~RemindersController()
{
    // The load ends before the model it would write into goes.
    m_scope.reset();
}

QObject* RemindersController::sessionObject() const
{
    return m_session;
}

void RemindersController::setSessionObject(QObject* object)
{
    auto* session = qobject_cast<WorkspaceContext*>(object);
    if (m_session == session)
        return;
    m_session = session;
    Q_EMIT sessionChanged();
}

WorkLauncher RemindersController::launcher() const
{
    return m_session ? m_session->launcher() : WorkLauncher([](const WorkLauncher::Work&) {});
}

void RemindersController::open(const QString& chatId, const QString& myId, bool isGroupAdmin)
{
    close();
    if (!m_session || chatId.isEmpty())
        return;
    auto service = std::shared_ptr<InternalReminderService>(makeInternalReminderService(*m_session));
    // The former opening's rows may still be bound to its model until the list takes the new one.
    if (m_model)
        m_model.release()->deleteLater();
    m_model.reset(new InternalRemindersViewModel(chatId, std::move(service), myId, isGroupAdmin));
    m_model->setClock(m_session->clock());
    m_model->setLauncher(launcher());
    Q_EMIT modelChanged();
    QPointer<InternalRemindersViewModel> model = m_model.get();
    m_scope->launch([model]() -> QCoro::Task<> {
        if (model)
            co_await model->load();
    });
}

void RemindersController::close()
{
    m_scope = std::make_unique<CancelScope>();
    setRefreshing(false);
}

void RemindersController::refresh()
{
    if (!m_model || m_refreshing)
        return;
    setRefreshing(true);
    // The screen's own scope, cancelled when the screen goes or opens another chat: the model's load ends with
    // it, and so does this.
    m_scope->launch([this, model = m_model.get()]() -> QCoro::Task<> {
        co_await model->load();
        setRefreshing(false);
    });
}

ReminderEditor* RemindersController::newEditor(const QString& reminderId)
{
    if (!m_model || !m_session)
        return nullptr;
    std::optional<InternalReminder> reminder;
    if (!reminderId.isEmpty()) {
        for (const InternalReminder& listed : m_model->items()) {
            if (listed.id == reminderId)
                reminder = listed;
        }
        if (!reminder || !m_model->canManage(*reminder))
            return nullptr;
    }
    auto* editor = new ReminderEditor(m_model.get(), reminder, m_session->clock().now());
    editor->setLauncher(launcher());
    return editor;
}

void RemindersController::keep(QObject* item)
{
    if (item && !item->parent())
        item->setParent(this);
}

void RemindersController::setRefreshing(bool refreshing)
{
    if (m_refreshing == refreshing)
        return;
    m_refreshing = refreshing;
    Q_EMIT refreshingChanged();
}

} // namespace marovelle
