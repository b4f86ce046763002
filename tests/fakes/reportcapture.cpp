/*
 * Records each error report and warning that reaches ErrorReporting, under a lock. The error is
 * turned into text during the call, so no exception pointer is kept.
 */
#include "reportcapture.h"

#include "foundation/error.h"

namespace marovelle::fakes {

ReportCapture::ReportCapture()
{
    ErrorReporting::install([this](const std::exception* error, const QString& message, const Extras& extras) {
        Entry entry{error != nullptr, error ? describeException(*error) : QString(), message, extras};
        QMutexLocker locker(&m_lock);
        m_entries.append(std::move(entry));
    });
}

ReportCapture::~ReportCapture()
{
    ErrorReporting::install({});
}

QList<ReportCapture::Entry> ReportCapture::entries() const
{
    QMutexLocker locker(&m_lock);
    return m_entries;
}

QList<ReportCapture::Entry> ReportCapture::warnings() const
{
    QList<Entry> out;
    // Works on the copy from entries(), which takes the lock itself; holding it here would
    // deadlock.
    for (const Entry& entry : entries()) {
        if (!entry.hasError)
            out.append(entry);
    }
    return out;
}

} // namespace marovelle::fakes
