#pragma once

#include "fakes/escposdecoder.h"
#include "printing/printerror.h"
#include "printing/printtransport.h"

#include "foundation/cancellation.h"

#include <QStringList>

namespace marovelle::testing {

// A transport that delivers at once and remembers the order number ("DH-…") of every receipt it got. The
// numbers in `failing` fail once each; so do the sends whose 1-based position is in `failingSends`. With
// `holdNext` the next send waits until the test calls release().
class RecordingTransport final : public PrintTransport {
public:
    QStringList printed;
    QStringList failing;
    QList<int> failingSends;
    int sends = 0;
    bool holdNext = false;

    bool holding() const { return bool(m_release); }
    void release()
    {
        auto done = std::move(m_release);
        m_release = nullptr;
        if (done)
            done();
    }

    QCoro::Task<> send(QByteArray data, PrinterConfig) override
    {
        ++sends;
        if (holdNext) {
            holdNext = false;
            Suspension held([this](Suspension::Completion done) { m_release = std::move(done); },
                            [this] { release(); });
            co_await held;
        }
        const QString text = fakes::EscPosDecoder::decode(data).textLines().join(u'\n');
        if (failingSends.contains(sends))
            throw PrintError::connection(QStringLiteral("Connection refused"));
        for (const QString& number : failing) {
            if (text.contains(number)) {
                failing.removeOne(number);
                throw PrintError::connection(QStringLiteral("Connection refused"));
            }
        }
        const qsizetype at = text.indexOf(QStringLiteral("DH-"));
        if (at >= 0) {
            const qsizetype end = text.indexOf(u'\n', at);
            printed.append(text.mid(at, end < 0 ? -1 : end - at).trimmed());
        }
        co_return;
    }

private:
    Suspension::Completion m_release;
};

} // namespace marovelle::testing
