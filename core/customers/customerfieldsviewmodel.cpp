/*
 * Keeps one customer's custom field values editable at once while definitions are fetched and
 * values are saved in the background. An edit goes through set(), which changes only the local
 * map; commit() then sends a copy of the whole map to the service. Definitions load through their
 * own load state, while saves, field creation and validation messages share m_load, whose error is
 * the one shown. The flag m_saving lets a single commit run the save loop and makes the others
 * wait for it.
 */
#include "customerfieldsviewmodel.h"

#include "foundation/normalizedname.h"
#include "foundation/trimming.h"
#include "foundation/worklauncher.h"

#include <QRegularExpression>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace marovelle {

CustomerFieldsViewModel::CustomerFieldsViewModel(QString customerId, QMap<QString, CustomFieldValue> initial,
                                                 CustomerService& service, Clock& clock, QObject* parent)
    : QObject(parent), m_customerId(std::move(customerId)), m_service(service), m_clock(clock),
      m_values(std::move(initial))
{
    // Only m_load's error is passed on. A failure held by m_defsLoad stays out of sight until
    // load() copies it over.
    connect(&m_load, &LoadState::errorChanged, this, &CustomerFieldsViewModel::errorMessageChanged);
}

CustomerFieldsViewModel::~CustomerFieldsViewModel() = default;

void CustomerFieldsViewModel::setErrorText(const QString& text)
{
    setErrorMessage(text.isEmpty() ? std::nullopt : std::optional<QString>(text));
}

void CustomerFieldsViewModel::replaceValues(QMap<QString, CustomFieldValue> values)
{
    // Edited keys win over the incoming map. With a = "x" edited here, an incoming a = "old", b =
    // "y" becomes a = "x", b = "y". An edited key missing from m_values was cleared here, so it is
    // taken out of the incoming map too instead of coming back.
    for (const QString& key : std::as_const(m_edited)) {
        if (const auto local = m_values.constFind(key); local != m_values.cend())
            values.insert(key, *local);
        else
            values.remove(key);
    }
    if (values == m_values)
        return;
    m_values = std::move(values);
    Q_EMIT valuesChanged();
}

void CustomerFieldsViewModel::set(const QString& key, std::optional<CustomFieldValue> value)
{
    if (value && value->asNumber() && !std::isfinite(*value->asNumber()))
        return;
    // Marked before the comparison below, so a field set to the value it already has is still
    // protected from replaceValues(). A rejected number returned earlier and leaves the field
    // unmarked.
    m_edited.insert(key);
    if (value && !value->isEmpty()) {
        // value() returns a default value for a missing key, so contains() is needed to tell a
        // stored equal value from no entry.
        if (m_values.value(key) == *value && m_values.contains(key))
            return;
        m_values.insert(key, *value);
    } else {
        if (!m_values.remove(key))
            return;
    }
    Q_EMIT valuesChanged();
}

QCoro::Task<> CustomerFieldsViewModel::load()
{
    CustomerService* service = &m_service;
    auto defsCall = m_defsLoad.run(u"CustomerFieldsViewModel.load"_s, [service] { return service->customerFields(); },
                                   LoadState::Busy::Quiet);
    std::optional<QList<CustomerFieldDef>> defs = co_await std::move(defsCall);
    if (!defs) {
        // Set on failure as well: loaded means that an attempt has ended, not that definitions
        // arrived.
        setLoaded(true);
        // Fields already shown stay usable: the failure is only told when there is nothing to show.
        if (m_defs.isEmpty())
            m_load.setError(m_defsLoad.error());
        m_defsLoad.clearError();
        co_return;
    }
    // The stable sort keeps the service's sequence among equal orders: orders 2, 1, 1 become the
    // two 1s as they came, then the 2.
    std::stable_sort(defs->begin(), defs->end(),
                     [](const CustomerFieldDef& a, const CustomerFieldDef& b) { return a.order < b.order; });
    setDefs(std::move(*defs));
    setLoaded(true);
}

QCoro::Task<> CustomerFieldsViewModel::commit(QString key)
{
    if (m_saving) {
        // The running save's loop sends the map again for the last of the fields committed meanwhile; this
        // commit ends when that save has.
        m_waitingCommit = key;
        Suspension covered([this](Suspension::Completion done) { m_commitWaiters.append(std::move(done)); }, {});
        co_await covered;
        co_return;
    }
    // Set before the first suspension, so a commit that starts while this one is suspended takes
    // the waiting branch above.
    m_saving = true;
    // However the saves end (a cancellation included), no field shows as saving any more, the next commit saves
    // at once and the commits that waited end with these.
    const auto settled = qScopeGuard(whileAlive(this, [this] {
        setSavingId(std::nullopt);
        m_saving = false;
        // The list is swapped out before it is walked and m_saving is already false, so a waiter
        // that commits again when resumed starts a new save and cannot disturb this loop.
        for (const Suspension::Completion& done : std::exchange(m_commitWaiters, {}))
            done();
    }));
    CustomerService* service = &m_service;
    std::optional<QString> next = key;
    while (next) {
        const QString current = *next;
        // Emptied before each save, so whatever it holds afterwards was committed during that
        // save. If b and then c are committed while a is saved, the loop runs once more, for c,
        // and that map carries b's value too.
        m_waitingCommit.reset();
        setSavingId(current);
        // The map is copied anew on each turn, so an edit made after this point travels only with
        // a later save.
        auto saveCall = m_load.run(
            u"CustomerFieldsViewModel.commit"_s,
            [service, customer = m_customerId, values = m_values] { return service->saveCustomFields(customer, values); },
            LoadState::Busy::Quiet);
        // A failed save sets no mark and does not end the loop: a waiting commit still gets its
        // turn.
        if (co_await std::move(saveCall)) {
            setSavedId(current);
            clearSavedMarkLater(current);
        }
        next = m_waitingCommit;
    }
}

void CustomerFieldsViewModel::clearSavedMarkLater(QString key)
{
    m_load.launch([this, key]() -> QCoro::Task<> {
        co_await m_clock.sleep(savedMarkDuration);
        // Another field may have been saved during the sleep. With a saved at 0 ms and b at 1000
        // ms, a's timer at 1500 ms finds b and leaves it; b's own timer clears it at 2500 ms.
        if (m_savedId == key)
            setSavedId(std::nullopt);
    });
}

QCoro::Task<bool> CustomerFieldsViewModel::addField(QString name, CustomFieldType type, QString optionsText)
{
    const std::optional<QString> cleanName = normalizedName(name);
    if (!cleanName) {
        setErrorMessage(u"Tên trường không được để trống và tối đa "_s + QString::number(maxNameLength) + u" ký tự"_s);
        co_return false;
    }
    // The options text is read only for a combobox; for other types it is ignored and an empty
    // list is sent.
    QStringList options;
    if (type == CustomFieldType::Combobox) {
        options = parseOptions(optionsText);
        if (options.isEmpty()) {
            setErrorMessage(u"Nhập ít nhất một lựa chọn"_s);
            co_return false;
        }
    }
    CustomerService* service = &m_service;
    auto createCall = m_load.run(
        u"CustomerFieldsViewModel.addField"_s,
        [service, name = *cleanName, type, options] { return service->createCustomerField(name, type, options); },
        LoadState::Busy::Quiet);
    const std::optional<CustomerFieldDef> created = co_await std::move(createCall);
    if (!created)
        co_return false;
    // Read after the wait, so definitions that were loaded meanwhile are kept. The new field goes
    // to the end whatever its order, until the next load() sorts the list.
    QList<CustomerFieldDef> defs = m_defs;
    defs.append(*created);
    setDefs(std::move(defs));
    co_return true;
}

void CustomerFieldsViewModel::startLoad()
{
    m_load.launch([this]() -> QCoro::Task<> { co_await load(); });
}

void CustomerFieldsViewModel::startCommit(const QString& key)
{
    m_load.launch([this, key]() -> QCoro::Task<> { co_await commit(key); });
}

void CustomerFieldsViewModel::startAddField(const QString& name, int type, const QString& optionsText)
{
    // The index comes unchecked from the caller, so it is forced into range before the cast: -1
    // becomes the first type, and an index past the end becomes the last.
    const auto kind = static_cast<CustomFieldType>(std::clamp(type, 0, int(allCustomFieldTypes.size()) - 1));
    m_load.launch([this, name, kind, optionsText]() -> QCoro::Task<> {
        const bool created = co_await addField(name, kind, optionsText);
        Q_EMIT fieldAdded(created);
    });
}

QStringList CustomerFieldsViewModel::parseOptions(const QString& text)
{
    // Commas and line breaks both separate choices, blank pieces are dropped and the first of
    // equal ones stays: "S, M", a line break and "S,," give S and M. The comparison is case
    // sensitive, so "s" and "S" are two choices.
    QStringList options;
    static const QRegularExpression separators(u"[\\n,]"_s);
    for (const QString& piece : text.split(separators, Qt::SkipEmptyParts)) {
        const QString choice = trimSpacesAndTabs(piece);
        if (!choice.isEmpty() && !options.contains(choice))
            options.append(choice);
    }
    return options;
}

std::optional<QString> CustomerFieldsViewModel::normalizedName(const QString& name)
{
    // The namespace is spelled out because the plain name would find this one-argument member
    // instead of the free function.
    return marovelle::normalizedName(name, maxNameLength);
}

void CustomerFieldsViewModel::setDefs(QList<CustomerFieldDef> defs)
{
    if (defs == m_defs)
        return;
    m_defs = std::move(defs);
    Q_EMIT defsChanged();
}

void CustomerFieldsViewModel::setLoaded(bool loaded)
{
    if (loaded == m_loaded)
        return;
    m_loaded = loaded;
    Q_EMIT loadedChanged();
}

void CustomerFieldsViewModel::setSavingId(std::optional<QString> id)
{
    if (id == m_savingId)
        return;
    m_savingId = std::move(id);
    Q_EMIT savingIdChanged();
}

void CustomerFieldsViewModel::setSavedId(std::optional<QString> id)
{
    if (id == m_savedId)
        return;
    m_savedId = std::move(id);
    Q_EMIT savedIdChanged();
}

void CustomerFieldsViewModel::setErrorMessage(std::optional<QString> text)
{
    m_load.setError(std::move(text));
}

} // namespace marovelle
