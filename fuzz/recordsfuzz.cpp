// Arbitrary bytes as the body of the service's most decoded replies (the assistant's result among them), in the service's key style, and as the
// files the app reads back (the session snapshot of the list cache, in its own key style): decoding either
// succeeds or throws one of the kit's errors, never crashes, reads out of bounds or hangs.
#include "account/loginresponse.h"
#include "conversations/assistantrecords.h"
#include "conversations/conversation.h"
#include "conversations/message.h"
#include "customers/customer.h"
#include "foundation/json.h"
#include "foundation/lossylist.h"
#include "foundation/paged.h"
#include "orders/orderdetail.h"
#include "orders/orderlistservice.h"
#include "session/sessionsnapshot.h"

#include <QLoggingCategory>

#include <cstddef>
#include <cstdint>
#include <exception>

using namespace marovelle;

namespace {

template<typename T>
void decodeAs(const QByteArray& bytes, json::Keys keys = json::Keys::SnakeCase)
{
    try {
        (void)json::decode<T>(bytes, keys);
    } catch (const std::exception&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The lossy lists warn once per list: keep the run's output to libFuzzer's own.
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    decodeAs<LoginResponse>(bytes);
    decodeAs<AssistantResult>(bytes);
    decodeAs<Paged<Conversation>>(bytes);
    decodeAs<Paged<Message>>(bytes);
    decodeAs<Paged<Customer>>(bytes);
    decodeAs<OrderPage>(bytes);
    decodeAs<OrderDetail>(bytes);
    decodeAs<SessionSnapshot>(bytes, json::Keys::CacheFile);
    return 0;
}
