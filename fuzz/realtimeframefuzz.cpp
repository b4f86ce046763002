// Arbitrary bytes as a received gateway frame and, straight, as a protobuf push batch: neither may crash,
// read out of bounds or hang.
#include "realtime/pbreader.h"
#include "realtime/realtimeframe.h"

#include <cstddef>
#include <cstdint>

using namespace marovelle;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const RealtimeEvent& event : RealtimeFrame::events(bytes))
        (void)event.object();
    for (const RealtimeEvent& event : RealtimeFrame::eventsFromBatch(bytes))
        (void)event.object();
    (void)RealtimeFrame::refusal(bytes);
    PBReader reader(bytes);
    while (reader.next()) {
    }
    return 0;
}
