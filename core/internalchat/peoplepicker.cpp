/*
 * Lets a member choose people from a directory and then creates a group, opens a direct chat or
 * adds members to a chat. setChatList() or setChat() has to come first: it supplies the directory
 * that load() reads and the action that submit() runs. In between, the query and the excluded ids
 * narrow the visible people while toggle() changes the selection. The steps that affect submitting
 * note canSubmit() before the change, so its signal is sent only when the answer flips.
 */
#include "peoplepicker.h"

#include "foundation/error.h"
#include "foundation/trimming.h"
#include "foundation/worklauncher.h"
#include "formatting/textfolding.h"


using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

// The arguments are taken by value because a coroutine keeps its parameters across suspension,
// where references to the caller's objects could dangle. Outside Group mode only the first id is
// used.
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

// Adding members has no chat to hand back, so the result is empty and submit() reports done() with
// an empty id.
QCoro::Task<std::optional<InternalChatSummary>> addMembers(QPointer<InternalChatViewModel> chat, QList<QString> ids)
{
    if (chat)
        co_await chat->add(std::move(ids)); // records its own failure
    co_return std::nullopt;
}

} // namespace

PeoplePicker::PeoplePicker(QObject* parent) : QObject(parent)
{
    connect(&m_state, &LoadState::errorChanged, this, &PeoplePicker::errorChanged);
    connect(&m_state, &LoadState::busyChanged, this, [this] {
        Q_EMIT busyChanged();
        // Busy has already flipped, so its opposite gives the answer from before. With a complete
        // form, turning busy goes from true to false and signals; with nobody selected both
        // answers are false and no signal is sent.
        notifyCanSubmit(canSubmit(m_mode, m_selected, m_name, !busy()));
    });
}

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
    // Query, names and emails are folded the same way so that they can be compared. A query of
    // spaces or tabs only leaves an empty needle, which shows everyone not excluded.
    const QString needle = foldedForSearch(trimSpacesAndTabs(query));
    QList<DirectoryUser> shown;
    for (const DirectoryUser& person : people) {
        if (exclude.contains(person.id))
            continue;
        if (needle.isEmpty() || foldedForSearch(person.name).contains(needle)
            || foldedForSearch(person.email.value_or(QString())).contains(needle))
            shown.append(person);
    }
    return shown;
}

QList<QString> PeoplePicker::toggled(Mode mode, QList<QString> selected, const QString& id)
{
    // A direct chat has one partner, so a choice replaces the last one, and choosing the same
    // person again keeps them. In the other modes a second tap removes: [a, b] toggled with a
    // gives [b].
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
    // Only a group needs a name, and one made of blanks does not count.
    if (mode == Mode::Group && trimSpacesAndTabs(name).isEmpty())
        return false;
    return !busy;
}

void PeoplePicker::setMode(Mode mode)
{
    if (m_mode == mode)
        return;
    // The selection survives a change of mode, but the answer may not: from Add to Group with one
    // person chosen and no name, it falls from true to false.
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
    // Unknown text leaves the current mode as it is.
    if (const std::optional<Mode> mode = modeFrom(raw))
        setMode(*mode);
}

void PeoplePicker::setExclude(const QStringList& ids)
{
    // Compared as sets, so another order or a repeated id is no change and sends no signal.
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
        // setChat() and setChatList() write the same directory and action, so the one last called
        // with an object decides what submit() does.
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
        // The row carries its own selected flag, which is why toggle() must also send
        // visibleChanged(). Selected ids are kept apart from the query, so a person filtered out
        // of view stays selected.
        rows.append(QVariant::fromValue(PickerPerson{person.id, person.name, person.email.value_or(QString()),
                                                     person.photoUrl.value_or(QString()),
                                                     m_selected.contains(person.id)}));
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
    auto service = m_directory;
    if (!service) {
        setLoading(false);
        co_return;
    }
    auto loadCall =
        m_state.run(u"PeoplePicker.load"_s, [service] { return service->internalDirectory(); }, LoadState::Busy::Quiet);
    std::optional<QList<DirectoryUser>> people = co_await std::move(loadCall);
    // Without a result the people already shown stay, and the loading flag is lowered either way.
    if (people)
        setPeople(std::move(*people));
    setLoading(false);
}

void PeoplePicker::startLoad()
{
    m_state.launch([this]() -> QCoro::Task<> { co_await load(); });
}

QCoro::Task<> PeoplePicker::submit()
{
    if (!canSubmit() || !m_action)
        co_return;
    // Action, ids and trimmed name are copied into the call, so edits made while it runs do not
    // alter what is sent.
    auto submitCall = m_state.run(u"PeoplePicker.submit"_s,
                                  [action = m_action, ids = m_selected, name = trimSpacesAndTabs(m_name)] {
                                      return action(ids, name);
                                  });
    // Two levels of optional: an empty outer one means the call gave no result and done() is not
    // sent; an empty inner one means it finished without a chat, and done() carries "".
    if (const std::optional<std::optional<InternalChatSummary>> chat = co_await std::move(submitCall))
        Q_EMIT done(*chat ? (*chat)->id : QString());
}

void PeoplePicker::startSubmit()
{
    processWorkLauncher()([this]() -> QCoro::Task<> { co_await submit(); });
}

void PeoplePicker::setLoading(bool value)
{
    if (m_loading == value)
        return;
    m_loading = value;
    Q_EMIT loadingChanged();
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
