/*
 * Passes on the send counter's busy signal and announces upload changes.
 */
#include "sendprogress.h"

#include <algorithm>

namespace marovelle {

SendProgress::SendProgress(QObject* parent) : QObject(parent)
{
    connect(&m_sends, &LoadState::busyChanged, this, &SendProgress::isSendingChanged);
}

void SendProgress::advanceUpload(double fraction)
{
    // With 0.6 shown, a report of 0.4 keeps 0.6 and signals nothing.
    if (m_upload)
        setUpload(std::max(*m_upload, fraction));
}

void SendProgress::setUpload(std::optional<double> value)
{
    if (m_upload == value)
        return;
    m_upload = value;
    Q_EMIT uploadProgressChanged();
}

} // namespace marovelle
