#pragma once

#include "foundation/cancellation.h"
#include "foundation/error.h"
#include "sip/sipmedia.h"

#include <QList>

#include <memory>

namespace marovelle::fakes {

// The media of a call in tests (no media engine ships): a fixed SDP offer, the answers it was given, and its
// closes. A test may make the offer or the answer fail, or hold the answer until released.
class StandInMedia final : public SipMedia {
public:
    static QString offerText()
    {
        return QStringLiteral("v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=-\r\nc=IN IP4 127.0.0.1\r\nt=0 0\r\n"
                              "m=audio 40000 RTP/AVP 0\r\na=rtpmap:0 PCMU/8000\r\na=sendrecv\r\n");
    }

    QStringList answers;
    int closes = 0;
    std::optional<QString> offerError;
    std::optional<QString> answerError;
    bool holdAnswer = false;

    QCoro::Task<QString> makeOffer() override
    {
        if (offerError)
            throw MessageError(*offerError);
        co_return offerText();
    }
    QCoro::Task<> applyAnswer(QString sdp) override
    {
        answers.append(sdp);
        if (holdAnswer) {
            Suspension held([this](Suspension::Completion done) { m_release = std::move(done); },
                            [this] { m_release = {}; });
            co_await held;
        }
        if (answerError)
            throw MessageError(*answerError);
    }
    void close() override { ++closes; }

    bool answerHeld() const { return bool(m_release); }
    void releaseAnswer()
    {
        if (auto release = std::exchange(m_release, {}))
            release();
    }

private:
    Suspension::Completion m_release;
};

// Makes a StandInMedia per call and keeps them for the test to look at; `prepare` sets up each new one.
struct StandInMediaFactory {
    QList<std::shared_ptr<StandInMedia>> made;
    std::function<void(StandInMedia&)> prepare;

    std::function<std::shared_ptr<SipMedia>()> factory()
    {
        return [this]() -> std::shared_ptr<SipMedia> {
            auto media = std::make_shared<StandInMedia>();
            if (prepare)
                prepare(*media);
            made.append(media);
            return media;
        };
    }
};

} // namespace marovelle::fakes
