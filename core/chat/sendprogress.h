#pragma once

#include "foundation/loadstate.h"

#include <QObject>

#include <optional>

namespace marovelle {

// What a chat shows of its sends in flight: whether any send still waits for the service, and how far the
// photo being uploaded has gone. Both chats (customer and internal) hand it to their composer as one object,
// so the chat's own model keeps to the conversation and its messages.
//
// Busy is counted: with two sends in flight, the first one to end leaves the chat sending. The upload share
// only moves forward while an upload is shown; a late report after it ended is dropped.
class SendProgress : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isSending READ isSending NOTIFY isSendingChanged)
    Q_PROPERTY(bool isUploading READ isUploading NOTIFY uploadProgressChanged)
    Q_PROPERTY(double uploadProgress READ uploadFraction NOTIFY uploadProgressChanged)

public:
    explicit SendProgress(QObject* parent = nullptr);

    bool isSending() const { return m_sends.isBusy(); }
    // Shown as sending while the hold lives.
    [[nodiscard]] LoadState::BusyHold holdSending() { return m_sends.holdBusy(); }

    const std::optional<double>& uploadProgress() const { return m_upload; }
    bool isUploading() const { return m_upload.has_value(); }
    double uploadFraction() const { return m_upload.value_or(0); }
    void startUpload() { setUpload(0); }
    // A report of the running upload: never moves the bar backwards, and is dropped when no upload is shown.
    void advanceUpload(double fraction);
    void endUpload() { setUpload(std::nullopt); }

Q_SIGNALS:
    void isSendingChanged();
    void uploadProgressChanged();

private:
    void setUpload(std::optional<double> value);

    std::optional<double> m_upload;
    LoadState m_sends;
};

} // namespace marovelle
