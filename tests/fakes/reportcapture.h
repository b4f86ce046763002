#pragma once

#include "foundation/errorreporting.h"

#include <QList>
#include <QMutex>

namespace marovelle::fakes {

// Installs itself as the ErrorReporting sink for its lifetime and keeps everything that reached it, so a test
// can assert on exactly what a user's crash-report back end would receive. Removes the sink on destruction.
class ReportCapture {
public:
    struct Entry {
        bool hasError = false; // false for warnings
        QString errorText;     // describeException() of the error, when there was one
        QString message;
        Extras extras;
    };

    ReportCapture();
    ~ReportCapture();
    ReportCapture(const ReportCapture&) = delete;
    ReportCapture& operator=(const ReportCapture&) = delete;

    QList<Entry> entries() const;
    QList<Entry> warnings() const;

private:
    mutable QMutex m_lock;
    QList<Entry> m_entries;
};

} // namespace marovelle::fakes
