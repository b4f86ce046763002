/*
 * Keeps one chat's reminders and the cards of their users for a screen, and changes them through
 * the service. Requests run through m_load, whose busy and error changes are forwarded as the
 * model's own signals. After a successful write save() loads the list again, setEnabled() does so
 * in either case, and remove() takes the row out locally. Callers that hold only an id use the
 * overloads and start methods that look the reminder up first.
 */
#include "internalremindersviewmodel.h"

#include "formatting/graphemes.h"
#include "foundation/clock.h"

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

// The date depends on the zone: 20:00 UTC on 1 May is already 2 May at UTC+7.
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
    connect(&m_load, &LoadState::busyChanged, this, &InternalRemindersViewModel::isLoadingChanged);
    connect(&m_load, &LoadState::errorChanged, this, &InternalRemindersViewModel::errorMessageChanged);
}

InternalRemindersViewModel::~InternalRemindersViewModel() = default;

bool InternalRemindersViewModel::canManage(const InternalReminder& reminder) const
{
    return reminder.createdBy == m_myId || m_isGroupAdmin;
}

// The user's own id is tested first, so it gives "bạn" even when the page has a card for it. A
// creator without a card is shown as a deleted user.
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

// An id that is not listed gives an empty string, unlike a listed reminder whose creator has no
// card.
QString InternalRemindersViewModel::creatorName(const QString& reminderId) const
{
    const std::optional<InternalReminder> reminder = find(reminderId);
    return reminder ? creatorName(*reminder) : QString();
}

// The checks run in order and the first problem is the one reported; nullopt means the draft may
// be sent.
std::optional<QString> InternalRemindersViewModel::validate(const ReminderDraft& draft, const QDateTime& now,
                                                            const QTimeZone& zone)
{
    if (draft.title.trimmed().isEmpty())
        return u"Nhập tiêu đề nhắc nhở"_s;
    // Counted as typed: the body trims later.
    if (graphemes::count(draft.title) > maxTitleLength)
        return u"Tiêu đề tối đa 120 ký tự"_s;
    if (graphemes::count(draft.description) > maxDescriptionLength)
        return u"Mô tả tối đa 1000 ký tự"_s;
    const bool repeats = draft.repeatRule.repeats();
    // The interval counts only for a repeating rule, so a one-time draft with interval 0 passes.
    if (repeats && (draft.repeatRule.interval < 1 || draft.repeatRule.interval > maxInterval))
        return u"Chu kỳ lặp phải từ 1 đến 365"_s;
    // Only an enabled one-time reminder must lie ahead, and a time equal to now is refused. A
    // repeating or switched-off one may start in the past.
    if (draft.enabled && !repeats && draft.remindAt <= now)
        return u"Thời gian nhắc phải ở tương lai"_s;
    // Days are compared, not instants: a first firing at 17:00 with an end at 08:00 on the same
    // day passes, an end on the day before does not.
    if (repeats && draft.endsAt && dayIn(*draft.endsAt, zone) < dayIn(draft.remindAt, zone))
        return u"Ngày hết hạn phải sau thời gian nhắc"_s;
    return std::nullopt;
}

QCoro::Task<> InternalRemindersViewModel::load()
{
    // The request captures copies instead of the model, and the shared pointer keeps the service
    // alive until the call ends.
    auto service = m_service;
    const QString chatId = m_chatId;
    auto loadCall = m_load.run(
        u"InternalRemindersViewModel.load"_s, [service, chatId] { return service->reminders(chatId); },
        items().isEmpty() ? LoadState::Busy::Shown : LoadState::Busy::Quiet);
    const std::optional<InternalRemindersPage> page = co_await std::move(loadCall);
    // Without a page the rows and users already shown stay as they are.
    if (!page)
        co_return;
    m_items.setRows(page->reminders);
    // Cards can change while the reminders stay the same, so names have their own signal, sent
    // only on a real difference.
    if (m_users != page->users) {
        m_users = page->users;
        Q_EMIT usersChanged();
    }
    m_load.clearError();
}

QCoro::Task<bool> InternalRemindersViewModel::save(ReminderDraft draft, std::optional<QString> id)
{
    // An invalid draft sends no request; its problem appears where request errors do.
    if (const std::optional<QString> problem = validate(draft, m_clock->now(), m_zone)) {
        m_load.setError(problem);
        co_return false;
    }
    auto service = m_service;
    const QString chatId = m_chatId;
    auto saveCall = m_load.run(
        u"InternalRemindersViewModel.save"_s,
        [service, chatId, draft = std::move(draft), id = std::move(id)]() -> QCoro::Task<> {
            // An id means an existing reminder is updated; without one a new reminder is created.
            if (id)
                co_await service->updateReminder(chatId, *id, draft);
            else
                co_await service->createReminder(chatId, draft);
        },
        LoadState::Busy::Quiet);
    const bool saved = co_await std::move(saveCall);
    if (!saved)
        co_return false;
    // The result speaks for the write alone: when this reload gets no page, save() still returns
    // true.
    co_await load();
    co_return true;
}

// Taken by value, because the reload replaces the rows that a reference might point into.
QCoro::Task<> InternalRemindersViewModel::setEnabled(InternalReminder reminder, bool enabled)
{
    auto service = m_service;
    const QString chatId = m_chatId;
    auto setEnabledCall = m_load.run(
        u"InternalRemindersViewModel.setEnabled"_s,
        [service, chatId, id = reminder.id, enabled]() -> QCoro::Task<> {
            co_await service->setReminderEnabled(chatId, id, enabled);
        },
        LoadState::Busy::Quiet);
    co_await std::move(setEnabledCall);
    // Either way the list shows what the service holds: a refused switch returns to its stored state.
    co_await load();
}

QCoro::Task<> InternalRemindersViewModel::remove(InternalReminder reminder)
{
    auto service = m_service;
    const QString chatId = m_chatId;
    auto removeCall = m_load.run(
        u"InternalRemindersViewModel.remove"_s,
        [service, chatId, id = reminder.id] { return service->deleteReminder(chatId, id); }, LoadState::Busy::Quiet);
    const bool removed = co_await std::move(removeCall);
    if (!removed)
        co_return;
    // Read after the await, so a list loaded in the meantime is the one filtered. When the
    // reminder is already gone from it, nothing more is removed.
    QList<InternalReminder> kept = items();
    kept.removeIf([&](const InternalReminder& r) { return r.id == reminder.id; });
    m_items.setRows(kept);
}

void InternalRemindersViewModel::startLoad()
{
    m_load.launch([this]() -> QCoro::Task<> { co_await load(); });
}

void InternalRemindersViewModel::startSetEnabled(const QString& reminderId, bool enabled)
{
    // An id that is no longer listed starts nothing.
    if (const std::optional<InternalReminder> reminder = find(reminderId)) {
        m_launch([this, reminder = *reminder, enabled]() -> QCoro::Task<> { co_await setEnabled(reminder, enabled); });
    }
}

void InternalRemindersViewModel::startDelete(const QString& reminderId)
{
    if (const std::optional<InternalReminder> reminder = find(reminderId))
        m_launch([this, reminder = *reminder]() -> QCoro::Task<> { co_await remove(reminder); });
}

// Returns a copy, which stays valid when a later load replaces the rows.
std::optional<InternalReminder> InternalRemindersViewModel::find(const QString& id) const
{
    for (const InternalReminder& reminder : items()) {
        if (reminder.id == id)
            return reminder;
    }
    return std::nullopt;
}

} // namespace marovelle
