/*
 * Turns byte counts into fractions and folds the fractions of several uploads into one
 * size-weighted figure for the caller's handler.
 */
#include "uploadprogress.h"

#include <algorithm>

namespace marovelle {

void UploadProgressDelegate::didSendBodyData(qint64 totalBytesSent, qint64 totalBytesExpected) const
{
    if (totalBytesExpected < 1 || !m_handler)
        return;
    m_handler(std::min(double(totalBytesSent) / double(totalBytesExpected), 1.0));
}

UploadProgressAggregator::UploadProgressAggregator(const QList<qint64>& sizes, ProgressHandler report)
    : m_report(std::move(report))
{
    for (const qint64 size : sizes) {
        m_fractions.append(0.0);
        // An empty file weighs 1, so the total weight cannot be zero once there is an entry to
        // update.
        m_weights.append(size < 1 ? 1.0 : double(size));
    }
}

void UploadProgressAggregator::update(qsizetype index, double fraction)
{
    double overall = 0;
    {
        QMutexLocker locker(&m_lock);
        if (index < 0 || index >= m_fractions.size())
            return; // no caller passes one; ignoring it beats writing out of bounds
        // Replaces the old fraction, and the sums start afresh: sizes 100 and 300 at 0.5 and 0
        // give 50 / 400 = 0.125.
        m_fractions[index] = fraction;
        double totalWeight = 0;
        double done = 0;
        for (qsizetype i = 0; i < m_fractions.size(); ++i) {
            totalWeight += m_weights[i];
            done += m_fractions[i] * m_weights[i];
        }
        overall = done / totalWeight;
    }
    // Called with the lock released, so a handler may call update() again without deadlocking on
    // the non-recursive mutex.
    if (m_report)
        m_report(overall);
}

} // namespace marovelle
