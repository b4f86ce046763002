#pragma once

#include "realtimeevent.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace marovelle {

// Decoding of the gateway's frames, pure and free of the network and of coroutines (the fuzz target builds
// these sources alone). Nothing here ever throws: a frame or record that does not decode gives no events.
class RealtimeFrame {
public:
    // The push frame's request identifier; only these frames carry events.
    static constexpr int pushIdentifier = 2001;
    // The gateway's custom message: the only content type that holds an event.
    static constexpr qint64 customContentType = 110;

    struct Refusal {
        qint64 code = 0;
        QString message;
        bool operator==(const Refusal&) const = default;
    };

    // The events of one received frame (a JSON object with "reqIdentifier" 2001 and the batch in base64
    // under "data"), in the order of their records.
    static QList<RealtimeEvent> events(const QByteArray& frame);
    // The events of a protobuf push batch.
    static QList<RealtimeEvent> eventsFromBatch(const QByteArray& batch);
    // The gateway's refusal, when the first frame of a connection is one: a JSON object without
    // "reqIdentifier" whose "errCode" is a non-zero integer.
    static std::optional<Refusal> refusal(const QByteArray& firstFrame);

    RealtimeFrame() = delete;
};

} // namespace marovelle
