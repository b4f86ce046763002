#include "peoplepicker.h"

#include "foundation/error.h"
#include "foundation/trimming.h"
#include "foundation/worklauncher.h"
#include "internalchatlistviewmodel.h"
#include "internalchatviewmodel.h"

#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

QCoro::Task<std::optional<InternalChatSummary>> createOrOpen(QPointer<InternalChatListViewModel> list,
                                                             PeoplePicker::Mode mode, QList<QString> ids,
                                                             QString name)
{
    if (!list)
        throw CancelledError();
    if (mode == PeoplePicker::Mode::Group)
        co_return co_await list->createGroup(std::move(name), std::move(ids));
    QString first = ids.value(0);
    co_return co_await list->openDirect(std::move(first));
}

QCoro::Task<std::optional<InternalChatSummary>> addMembers(QPointer<InternalChatViewModel> chat, QList<QString> ids)
{
    if (chat)
        co_await chat->add(std::move(ids)); // records its own failure
    co_return std::nullopt;
}

} // namespace

PeoplePicker::PeoplePicker(QObject* parent) : QObject(parent) {}

PeoplePicker::~PeoplePicker() = default;

std::optional<PeoplePicker::Mode> PeoplePicker::modeFrom(const QString& raw)
{
    if (raw == u"group")
        return Mode::Group;
    if (raw == u"direct")
        return Mode::Direct;
    if (raw == u"add")
        return Mode::Add;
    return std::nullopt;
}

QList<DirectoryUser> PeoplePicker::visible(const QList<DirectoryUser>& people, const QSet<QString>& exclude,
                                           const QString& query)
{
    // Both sides composed alike, so that a decomposed letter meets its precomposed form; accents stay.
    const QString needle = trimSpacesAndTabs(query).toLower().normalized(QString::NormalizationForm_C);
    QList<DirectoryUser> shown;
    for (const DirectoryUser& person : people) {
        if (exclude.contains(person.id))
            continue;
        if (needle.isEmpty()
            || person.name.toLower().normalized(QString::NormalizationForm_C).contains(needle)
            || person.email.value_or(QString()).toLower().normalized(QString::NormalizationForm_C).contains(needle))
            shown.append(person);
    }
    return shown;
}

QList<QString> PeoplePicker::toggled(Mode mode, QList<QString> selected, const QString& id)
{
    if (mode == Mode::Direct)
        return {id};
    if (selected.contains(id))
        selected.removeAll(id);
    else
        selected.append(id);
    return selected;
}

bool PeoplePicker::canSubmit(Mode mode, const QList<QString>& selected, const QString& name, bool busy)
{
    if (selected.isEmpty())
        return false;
    if (mode == Mode::Group && trimSpacesAndTabs(name).isEmpty())
        return false;
    return !busy;
}

void PeoplePicker::setMode(Mode mode)
{
    if (m_mode == mode)
        return;
    const bool before = canSubmit();
    m_mode = mode;
    Q_EMIT modeChanged();
    notifyCanSubmit(before);
}

QString PeoplePicker::modeName() const
{
    switch (m_mode) {
    case Mode::Group: return u"group"_s;
    case Mode::Direct: return u"direct"_s;
    case Mode::Add: break;
    }
    return u"add"_s;
}

void PeoplePicker::setModeName(const QString& raw)
{
    if (const std::optional<Mode> mode = modeFrom(raw))
        setMode(*mode);
}

void PeoplePicker::setExclude(const QStringList& ids)
{
    QSet<QString> exclude(ids.cbegin(), ids.cend());
    if (exclude == m_exclude)
        return;
    m_exclude = std::move(exclude);
    Q_EMIT excludeChanged();
    Q_EMIT visibleChanged();
}

void PeoplePicker::setChatList(InternalChatListViewModel* list)
{
    if (m_chatList == list)
        return;
    m_chatList = list;
    if (list) {
        m_directory = list->service();
        QPointer<InternalChatListViewModel> guarded(list);
        // The mode as it is when the member confirms.
        m_action = [guarded, this](QList<QString> ids, QString name) {
            return createOrOpen(guarded, m_mode, std::move(ids), std::move(name));
        };
    }
    Q_EMIT openerChanged();
}

void PeoplePicker::setChat(InternalChatViewModel* chat)
{
    if (m_chat == chat)
        return;
    m_chat = chat;
    if (chat) {
        m_directory = chat->service();
        QPointer<InternalChatViewModel> guarded(chat);
        m_action = [guarded](QList<QString> ids, QString) { return addMembers(guarded, std::move(ids)); };
    }
    Q_EMIT openerChanged();
}

QString PeoplePicker::title() const
{
    switch (m_mode) {
    case Mode::Group: return u"Tạo nhóm"_s;
    case Mode::Direct: return u"Chat 1-1"_s;
    case Mode::Add: break;
    }
    return u"Thêm thành viên"_s;
}

QString PeoplePicker::header() const
{
    return m_mode == Mode::Direct ? u"Chọn một đồng nghiệp"_s : u"Chọn thành viên"_s;
}

QString PeoplePicker::confirmTitle() const
{
    switch (m_mode) {
    case Mode::Group: return u"Tạo"_s;
    case Mode::Direct: return u"Bắt đầu"_s;
    case Mode::Add: break;
    }
    return u"Thêm"_s;
}

QVariantList PeoplePicker::visibleList() const
{
    QVariantList rows;
    for (const DirectoryUser& person : visible()) {
        rows.append(QVariantMap{{u"id"_s, person.id},
                                {u"name"_s, person.name},
                                {u"email"_s, person.email.value_or(QString())},
                                {u"photoUrl"_s, person.photoUrl.value_or(QString())},
                                {u"selected"_s, m_selected.contains(person.id)}});
    }
    return rows;
}

void PeoplePicker::setName(const QString& name)
{
    if (m_name == name)
        return;
    const bool before = canSubmit();
    m_name = name;
    Q_EMIT nameChanged();
    notifyCanSubmit(before);
}

void PeoplePicker::setQuery(const QString& query)
{
    if (m_query == query)
        return;
    m_query = query;
    Q_EMIT queryChanged();
    Q_EMIT visibleChanged();
}

void PeoplePicker::toggle(const QString& id)
{
    const bool before = canSubmit();
    QList<QString> next = toggled(m_mode, m_selected, id);
    if (next == m_selected)
        return;
    m_selected = std::move(next);
    Q_EMIT selectedChanged();
    Q_EMIT visibleChanged();
    notifyCanSubmit(before);
}

QCoro::Task<> PeoplePicker::load()
{
    QPointer<PeoplePicker> self(this);
    auto service = m_directory;
    if (!service) {
        setLoading(false);
        co_return;
    }
    try {
        QList<DirectoryUser> people = co_await service->internalDirectory();
        if (!self)
            co_return;
        setPeople(std::move(people));
    } catch (const CancelledError&) {
        co_return;
    } catch (const std::exception& e) {
        if (!self)
            co_return;
        setError(describeException(e));
    }
    setLoading(false);
}

void PeoplePicker::beginLoad()
{
    m_scope.launch([this]() -> QCoro::Task<> { co_await load(); });
}

QCoro::Task<> PeoplePicker::submit()
{
    if (!canSubmit() || !m_action)
        co_return;
    QPointer<PeoplePicker> self(this);
    Action action = m_action;
    QList<QString> ids = m_selected;
    QString name = trimSpacesAndTabs(m_name);
    setBusy(true);
    try {
        const std::optional<InternalChatSummary> chat = co_await action(std::move(ids), std::move(name));
        if (!self)
            co_return;
        Q_EMIT done(chat ? chat->id : QString());
    } catch (const CancelledError&) {
    } catch (const std::exception& e) {
        if (self)
            setError(describeException(e));
    }
    if (self)
        setBusy(false);
}

void PeoplePicker::beginSubmit()
{
    QPointer<PeoplePicker> self(this);
    processWorkLauncher()([self]() -> QCoro::Task<> {
        if (self)
            co_await self->submit();
    });
}

void PeoplePicker::setLoading(bool value)
{
    if (m_loading == value)
        return;
    m_loading = value;
    Q_EMIT loadingChanged();
}

void PeoplePicker::setBusy(bool value)
{
    if (m_busy == value)
        return;
    const bool before = canSubmit();
    m_busy = value;
    Q_EMIT busyChanged();
    notifyCanSubmit(before);
}

void PeoplePicker::setError(std::optional<QString> text)
{
    if (m_error == text)
        return;
    m_error = std::move(text);
    Q_EMIT errorChanged();
}

void PeoplePicker::setPeople(QList<DirectoryUser> people)
{
    m_people = std::move(people);
    Q_EMIT visibleChanged();
}

void PeoplePicker::notifyCanSubmit(bool before)
{
    if (before != canSubmit())
        Q_EMIT canSubmitChanged();
}

} // namespace marovelle
