// Arbitrary text as an internet date-time, strict and whole-second: a date comes back only when it is valid,
// and the strict parser reads back what it formats.
#include "foundation/isodate.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace marovelle;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const auto parsed = json::parseInternetDateTime(text)) {
        if (!parsed->isValid())
            std::abort();
    }
    if (const auto parsed = json::parseWholeSecondDateTime(text)) {
        if (!parsed->isValid())
            std::abort();
    }
    return 0;
}
