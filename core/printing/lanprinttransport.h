#pragma once

#include "printtransport.h"

#include "foundation/clock.h"

#include <chrono>
#include <functional>

namespace marovelle {

// Raw TCP to a LAN receipt printer (port 9100 and the like), one connection per receipt, under one time limit
// that covers the name lookup, connecting, every chunk and the closing pause.
//
// Chunks of 8192 bytes go out strictly one after another: the next is handed to the socket only once the
// previous one has been written, so a large raster never sits whole in the socket's buffer. After the last
// chunk the connection stays open for 0.3 s, because some printers drop what is still in their input buffer
// when the peer closes at once. A refused connection, an unreachable host or network and any other socket
// failure end the send at once with PrintError::socket, which says in Vietnamese what the network reported
// (Qt's socket texts are English); a name that does not resolve (yet) is retried until the time limit, which
// ends it with PrintError::timeout. Whichever comes first of success, failure, the limit and cancellation
// settles the send; the socket is closed before the caller resumes.
//
// A printer may talk back (status bytes, or anything a device on the network cares to send): what arrives is
// read and thrown away as it comes, through a read buffer of `readBufferSize`, so that a printer that never
// stops talking costs no memory and never blocks on a full connection while it still has our bytes to take.
class LanPrintTransport final : public PrintTransport {
public:
    static constexpr std::chrono::milliseconds defaultTimeout{8000};
    static constexpr std::chrono::milliseconds finishingPause{300};
    static constexpr std::chrono::milliseconds lookupRetry{500};
    static constexpr qint64 chunkSize = 8192;
    static constexpr qint64 readBufferSize = 16 * 1024;

    explicit LanPrintTransport(Clock& clock = Clock::system(), std::chrono::milliseconds timeout = defaultTimeout);

    QCoro::Task<> send(QByteArray data, PrinterConfig printer) override;

    // Tests: sees the size of every chunk as it is handed to the socket.
    void setChunkObserver(std::function<void(qint64)> observer) { m_chunkObserver = std::move(observer); }

private:
    Clock& m_clock;
    std::chrono::milliseconds m_timeout;
    std::function<void(qint64)> m_chunkObserver;
};

} // namespace marovelle
