#include "remindersscreen.h"

#include "foundation/clock.h"
#include "reminders/apiinternalreminderservice.h"

using namespace marovelle;

RemindersScreen::RemindersScreen(QObject* parent) : QObject(parent) {}

RemindersScreen::~RemindersScreen()
{
    // The load ends before the model it would write into goes.
    m_scope.reset();
}

void RemindersScreen::setSession(Session* session)
{
    if (m_session == session)
        return;
    m_session = session;
    Q_EMIT sessionChanged();
}

WorkLauncher RemindersScreen::launcher() const
{
    return m_session ? m_session->launcher() : WorkLauncher([](const WorkLauncher::Work&) {});
}

void RemindersScreen::open(const QString& chatId, const QString& myId, bool isGroupAdmin)
{
    close();
    if (!m_session || chatId.isEmpty())
        return;
    auto service = std::make_shared<APIInternalReminderService>(m_session->api());
    // The former opening's rows may still be bound to its model until the list takes the new one.
    if (m_model)
        m_model.release()->deleteLater();
    m_model.reset(new InternalRemindersViewModel(chatId, std::move(service), myId, isGroupAdmin));
    QJSEngine::setObjectOwnership(m_model.get(), QJSEngine::CppOwnership);
    m_model->setClock(m_session->clock());
    m_model->setLauncher(launcher());
    Q_EMIT modelChanged();
    QPointer<InternalRemindersViewModel> model = m_model.get();
    m_scope->launch([model]() -> QCoro::Task<> {
        if (model)
            co_await model->load();
    });
}

void RemindersScreen::close()
{
    m_scope = std::make_unique<CancelScope>();
    setRefreshing(false);
}

void RemindersScreen::refresh()
{
    if (!m_model || m_refreshing)
        return;
    setRefreshing(true);
    // The screen's own scope, cancelled when the screen goes or opens another chat: the model drops the
    // cancellation, the screen's work ends on it.
    m_scope->launch([this, model = m_model.get()]() -> QCoro::Task<> {
        co_await model->load();
        CancelScope::throwIfCancelled();
        setRefreshing(false);
    });
}

ReminderEditor* RemindersScreen::newEditor(const QString& reminderId)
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

void RemindersScreen::keep(QObject* item)
{
    if (item && !item->parent())
        item->setParent(this);
}

void RemindersScreen::setRefreshing(bool refreshing)
{
    if (m_refreshing == refreshing)
        return;
    m_refreshing = refreshing;
    Q_EMIT refreshingChanged();
}
