#include "internalremindersviewmodel.h"

#include "foundation/clock.h"
#include "foundation/errorreporting.h"

#include <QTextBoundaryFinder>

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

// Characters as the member sees them: a letter with its accents, an emoji or a flag counts once.
int graphemeCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

QDate dayIn(const QDateTime& at, const QTimeZone& zone)
{
    return at.toTimeZone(zone).date();
}

} // namespace

InternalRemindersViewModel::InternalRemindersViewModel(QString chatId, std::shared_ptr<InternalReminderService> service,
                                                       QString myId, bool isGroupAdmin, QObject* parent)
    : QObject(parent), m_chatId(std::move(chatId)), m_service(std::move(service)), m_myId(std::move(myId)),
      m_isGroupAdmin(isGroupAdmin), m_clock(&Clock::system()), m_launch(processWorkLauncher())
{
}

InternalRemindersViewModel::~InternalRemindersViewModel() = default;

bool InternalRemindersViewModel::canManage(const InternalReminder& reminder) const
{
    return reminder.createdBy == m_myId || m_isGroupAdmin;
}

QString InternalRemindersViewModel::creatorName(const InternalReminder& reminder) const
{
    if (reminder.createdBy == m_myId)
        return u"bạn"_s;
    if (const auto user = m_users.constFind(reminder.createdBy); user != m_users.cend())
        return user->name;
    return u"Người dùng đã xóa"_s;
}

bool InternalRemindersViewModel::canManage(const QString& reminderId) const
{
    const std::optional<InternalReminder> reminder = find(reminderId);
    return reminder && canManage(*reminder);
}

QString InternalRemindersViewModel::creatorName(const QString& reminderId) const
{
    const std::optional<InternalReminder> reminder = find(reminderId);
    return reminder ? creatorName(*reminder) : QString();
}

std::optional<QString> InternalRemindersViewModel::validate(const ReminderDraft& draft, const QDateTime& now,
                                                            const QTimeZone& zone)
{
    if (draft.title.trimmed().isEmpty())
        return u"Nhập tiêu đề nhắc nhở"_s;
    // Counted as typed: the body trims later.
    if (graphemeCount(draft.title) > maxTitleLength)
        return u"Tiêu đề tối đa 120 ký tự"_s;
    if (graphemeCount(draft.description) > maxDescriptionLength)
        return u"Mô tả tối đa 1000 ký tự"_s;
    const bool repeats = draft.repeatRule.repeats();
    if (repeats && (draft.repeatRule.interval < 1 || draft.repeatRule.interval > maxInterval))
        return u"Chu kỳ lặp phải từ 1 đến 365"_s;
    if (draft.enabled && !repeats && draft.remindAt <= now)
        return u"Thời gian nhắc phải ở tương lai"_s;
    if (repeats && draft.endsAt && dayIn(*draft.endsAt, zone) < dayIn(draft.remindAt, zone))
        return u"Ngày hết hạn phải sau thời gian nhắc"_s;
    return std::nullopt;
}

QCoro::Task<> InternalRemindersViewModel::load()
{
    QPointer<InternalRemindersViewModel> self(this);
    auto service = m_service;
    const QString chatId = m_chatId;
    setIsLoading(items().isEmpty());
    try {
        const InternalRemindersPage page = co_await service->reminders(chatId);
        if (self) {
            m_items.setRows(page.reminders);
            if (m_users != page.users) {
                m_users = page.users;
                Q_EMIT usersChanged();
            }
            setErrorMessage(std::nullopt);
        }
    } catch (const CancelledError&) {
    } catch (const std::exception& e) {
        ErrorReporting::report(e, u"InternalRemindersViewModel.load"_s);
        if (self)
            setErrorMessage(describeException(e));
    }
    if (self)
        setIsLoading(false);
}

QCoro::Task<bool> InternalRemindersViewModel::save(ReminderDraft draft, std::optional<QString> id)
{
    if (const std::optional<QString> problem = validate(draft, m_clock->now(), m_zone)) {
        setErrorMessage(problem);
        co_return false;
    }
    QPointer<InternalRemindersViewModel> self(this);
    auto service = m_service;
    const QString chatId = m_chatId;
    try {
        if (id)
            co_await service->updateReminder(chatId, *id, std::move(draft));
        else
            co_await service->createReminder(chatId, std::move(draft));
    } catch (const CancelledError&) {
        co_return false;
    } catch (const std::exception& e) {
        if (self)
            setErrorMessage(describeException(e));
        co_return false;
    }
    if (self)
        co_await load();
    co_return true;
}

QCoro::Task<> InternalRemindersViewModel::setEnabled(InternalReminder reminder, bool enabled)
{
    QPointer<InternalRemindersViewModel> self(this);
    auto service = m_service;
    try {
        co_await service->setReminderEnabled(m_chatId, reminder.id, enabled);
    } catch (const CancelledError&) {
        co_return;
    } catch (const std::exception& e) {
        if (self)
            setErrorMessage(describeException(e));
    }
    // Either way the list shows what the service holds: a refused switch returns to its stored state.
    if (self)
        co_await load();
}

QCoro::Task<> InternalRemindersViewModel::remove(InternalReminder reminder)
{
    QPointer<InternalRemindersViewModel> self(this);
    auto service = m_service;
    try {
        co_await service->deleteReminder(m_chatId, reminder.id);
    } catch (const CancelledError&) {
        co_return;
    } catch (const std::exception& e) {
        if (self)
            setErrorMessage(describeException(e));
        co_return;
    }
    if (!self)
        co_return;
    QList<InternalReminder> kept = items();
    kept.removeIf([&](const InternalReminder& r) { return r.id == reminder.id; });
    m_items.setRows(kept);
}

void InternalRemindersViewModel::launchUserWork(std::function<QCoro::Task<>(QPointer<InternalRemindersViewModel>)> work)
{
    QPointer<InternalRemindersViewModel> self(this);
    m_launch([self, work]() -> QCoro::Task<> {
        if (self)
            co_await work(self);
    });
}

void InternalRemindersViewModel::beginLoad()
{
    m_scope.launch([this]() -> QCoro::Task<> { co_await load(); });
}

void InternalRemindersViewModel::beginSetEnabled(const QString& reminderId, bool enabled)
{
    if (const std::optional<InternalReminder> reminder = find(reminderId)) {
        launchUserWork([reminder = *reminder, enabled](QPointer<InternalRemindersViewModel> self) -> QCoro::Task<> {
            co_await self->setEnabled(reminder, enabled);
        });
    }
}

void InternalRemindersViewModel::beginDelete(const QString& reminderId)
{
    if (const std::optional<InternalReminder> reminder = find(reminderId)) {
        launchUserWork([reminder = *reminder](QPointer<InternalRemindersViewModel> self) -> QCoro::Task<> {
            co_await self->remove(reminder);
        });
    }
}

std::optional<InternalReminder> InternalRemindersViewModel::find(const QString& id) const
{
    for (const InternalReminder& reminder : items()) {
        if (reminder.id == id)
            return reminder;
    }
    return std::nullopt;
}

void InternalRemindersViewModel::setErrorMessage(std::optional<QString> text)
{
    if (m_errorMessage == text)
        return;
    m_errorMessage = std::move(text);
    Q_EMIT errorMessageChanged();
}

void InternalRemindersViewModel::setIsLoading(bool value)
{
    if (m_isLoading == value)
        return;
    m_isLoading = value;
    Q_EMIT isLoadingChanged();
}

} // namespace marovelle
