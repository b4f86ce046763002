#pragma once

#include "apitypes.h"

#include <QList>
#include <QMutex>

namespace marovelle {

// Turns the byte counts of one transfer into the fraction sent. Made per request; holds no other state.
class UploadProgressDelegate {
public:
    explicit UploadProgressDelegate(ProgressHandler handler) : m_handler(std::move(handler)) {}

    // Nothing when the total is unknown (below 1); never more than 1.0.
    void didSendBodyData(qint64 totalBytesSent, qint64 totalBytesExpected) const;

private:
    ProgressHandler m_handler;
};

// Merges the fractions of several concurrent uploads into one, weighting each file by its size (at least 1).
// update() may come from any thread; reports leave outside the lock and may arrive out of order.
class UploadProgressAggregator {
public:
    UploadProgressAggregator(const QList<qint64>& sizes, ProgressHandler report);

    void update(qsizetype index, double fraction);

private:
    QMutex m_lock;
    QList<double> m_fractions;
    QList<double> m_weights;
    ProgressHandler m_report;
};

} // namespace marovelle
