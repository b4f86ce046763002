/*
 * Supplies the fallbacks for a service that implements just part of the interface: the
 * label-filtered list and the creation with an address forward to their simpler overloads, custom
 * fields read as an empty list, and the other writes end in one shared error.
 */
#include "customerservice.h"

#include "api/apierror.h"

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

// Called inside coroutines, so the exception is kept in the returned task and reaches the caller
// at co_await, not at the call.
[[noreturn]] void unsupported()
{
    throw APIError(0, u"Không hỗ trợ"_s);
}

} // namespace

QCoro::Task<Paged<Customer>> CustomerService::customers(std::optional<QString> search, std::optional<QString>,
                                                        int page, int limit)
{
    co_return co_await customers(std::move(search), page, limit);
}

QCoro::Task<QList<CustomerFieldDef>> CustomerService::customerFields()
{
    co_return QList<CustomerFieldDef>();
}

QCoro::Task<> CustomerService::saveCustomFields(QString, QMap<QString, CustomFieldValue>)
{
    unsupported();
    // Never reached, but a co_return in the body is what makes this function a coroutine; the
    // other throwing defaults need theirs too.
    co_return;
}

QCoro::Task<CustomerFieldDef> CustomerService::createCustomerField(QString, CustomFieldType, QStringList)
{
    unsupported();
    co_return CustomerFieldDef();
}

QCoro::Task<Customer> CustomerService::createCustomer(QString, std::optional<QString>, std::optional<QString>,
                                                      std::optional<QString>)
{
    unsupported();
    co_return Customer();
}

QCoro::Task<> CustomerService::setCustomerLabels(QString, QStringList)
{
    unsupported();
    co_return;
}

QCoro::Task<> CustomerService::setCustomerAddress(QString, QString)
{
    unsupported();
    co_return;
}

QCoro::Task<Customer> CustomerService::createCustomer(QString name, std::optional<QString> phone,
                                                      std::optional<QString> email, std::optional<QString> notes,
                                                      std::optional<QString>)
{
    // Four arguments pick the virtual overload without an address, so an override of that one
    // serves both.
    co_return co_await createCustomer(std::move(name), std::move(phone), std::move(email), std::move(notes));
}

QCoro::Task<> CustomerService::renameCustomer(QString, QString)
{
    unsupported();
    co_return;
}

} // namespace marovelle
