/*
 * Works out a delivery address in two layers: load() fetches the customer and the field
 * definitions, and find() chooses from them without any request. An absent or blank value is
 * passed over in favour of the next candidate, and std::nullopt means that none was left.
 */
#include "customeraddress.h"

#include "formatting/textfolding.h"
#include "foundation/loadstate.h"
#include "foundation/taskgroup.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace marovelle {

std::optional<QString> CustomerAddress::find(const Customer& customer, const QList<CustomerFieldDef>& defs)
{
    if (customer.address) {
        if (const QString own = customer.address->trimmed(); !own.isEmpty())
            return own;
    }
    QList<CustomerFieldDef> sorted = defs;
    // Sorts a copy; being stable, it leaves fields with equal order in the sequence they were
    // given.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const CustomerFieldDef& a, const CustomerFieldDef& b) { return a.order < b.order; });
    for (const CustomerFieldDef& def : sorted) {
        // The search words are written in folded form: a field named "Địa chỉ" is found as "dia
        // chi".
        const QString folded = foldedForSearch(def.name);
        if (!folded.contains(u"dia chi"_s) && !folded.contains(u"address"_s))
            continue;
        const auto value = customer.customFields.constFind(def.id);
        // A matching name is not enough: a field without a value, or with one that is not text,
        // gives way to the next.
        if (value == customer.customFields.constEnd() || value->kind() != CustomFieldValue::Kind::Text)
            continue;
        if (const QString text = value->asText().value_or(QString()).trimmed(); !text.isEmpty())
            return text;
    }
    return std::nullopt;
}

QCoro::Task<std::optional<QString>> CustomerAddress::load(std::optional<QString> customerId, CustomerService& service)
{
    if (!customerId || customerId->isEmpty())
        co_return std::nullopt;
    const QString id = *customerId;
    // Both tasks write into these locals by reference, so they are declared before the group and
    // outlive it.
    std::optional<CustomerDetail> detail;
    QList<CustomerFieldDef> defs;
    // A failing customer fails the group, which cancels the field request; a failing field request is only
    // an empty list.
    TaskGroup group(TaskGroup::Policy::FirstFailureCancels);
    group.add([&service, &detail, id]() -> QCoro::Task<> { detail = co_await service.customer(id); });
    group.add([&service, &defs]() -> QCoro::Task<> {
        auto fieldsCall = optionally([&service] { return service.customerFields(); });
        defs = (co_await std::move(fieldsCall)).value_or(QList<CustomerFieldDef>());
    });
    auto groupCall = optionally([&group] { return group.wait(); });
    // A failed group and a missing customer both end as no address; missing definitions still let
    // the customer's own address through.
    if (!co_await std::move(groupCall) || !detail)
        co_return std::nullopt;
    co_return find(detail->customer, defs);
}

} // namespace marovelle
