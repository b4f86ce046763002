#pragma once

#include <QCoroTask>
#include <QString>

namespace marovelle {

// The media of one call: the SDP offer, the far end's answer, and its release (once per object).
class SipMedia {
public:
    virtual ~SipMedia() = default;
    virtual QCoro::Task<QString> makeOffer() = 0;
    virtual QCoro::Task<> applyAnswer(QString sdp) = 0;
    virtual void close() = 0;
};

} // namespace marovelle
