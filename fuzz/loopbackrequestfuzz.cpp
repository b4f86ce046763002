// Arbitrary bytes as what a local program sent to the sign-in listener, whole and in two parts as they may
// arrive: the parse never crashes, and more bytes never turn a finished request back into an incomplete one.
#include "identity/loopbackrequest.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace marovelle;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const LoopbackRequest whole = LoopbackRequest::parse(bytes);
    const LoopbackRequest first = LoopbackRequest::parse(bytes.left(bytes.size() / 2));
    if (first.state == LoopbackRequest::State::Complete && whole.state == LoopbackRequest::State::Incomplete)
        std::abort();
    if (whole.state != LoopbackRequest::State::Complete && !whole.parameters.isEmpty())
        std::abort();
    return 0;
}
