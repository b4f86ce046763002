// Sending: text with mentions and a reply, one file, and a batch of images uploaded side by side with one
// overall progress. Nothing is shown before the service stored the message; one flag keeps the three apart.

#include "internalchatviewmodel.h"

#include "api/uploadprogress.h"
#include "foundation/taskgroup.h"

#include <QCoreApplication>

#include <cmath>

using namespace Qt::StringLiterals;

namespace marovelle {

QCoro::Task<bool> InternalChatViewModel::send(QString text, QList<QString> mentions)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || m_isSending)
        co_return false;
    QPointer<InternalChatViewModel> self(this);
    auto service = m_service;
    setIsSending(true);
    std::optional<QString> replyToId = m_replyTo ? std::optional<QString>(m_replyTo->id) : std::nullopt;
    // Named arguments only: GCC 12 destroys temporaries built inside a co_await expression twice.
    QString type = u"text"_s;
    try {
        const InternalMessage stored = co_await service->sendInternalMessage(
            m_summary.id, std::move(type), trimmed, std::nullopt, std::nullopt, std::move(replyToId),
            std::move(mentions));
        if (!self)
            co_return true;
        append(stored);
        setReplyTo(std::nullopt);
        setIsSending(false);
        co_return true;
    } catch (const CancelledError&) {
    } catch (const std::exception& e) {
        if (self)
            setErrorMessage(describeException(e));
    }
    if (self)
        setIsSending(false);
    co_return false;
}

QCoro::Task<> InternalChatViewModel::sendFile(QByteArray data, QString filename, QString mimeType)
{
    if (m_isSending)
        co_return;
    QPointer<InternalChatViewModel> self(this);
    auto service = m_service;
    const QString chatId = m_summary.id;
    setIsSending(true);
    startUploadProgress();
    // Exactly "image/" in lower case: anything else goes as a file.
    QString kind = mimeType.startsWith(u"image/"_s) ? u"image"_s : u"file"_s;
    try {
        const UploadResult uploaded = co_await service->uploadImage(std::move(data), filename, std::move(mimeType),
                                                                    progressReporter());
        std::optional<QString> url = uploaded.url;
        std::optional<QString> storedName = uploaded.name ? uploaded.name : std::optional<QString>(filename);
        const InternalMessage stored = co_await service->sendInternalMessage(
            chatId, std::move(kind), QString(), std::move(url), std::move(storedName), std::nullopt);
        if (self)
            append(stored);
    } catch (const CancelledError&) {
    } catch (const std::exception& e) {
        if (self)
            setErrorMessage(describeException(e));
    }
    if (!self)
        co_return;
    setIsSending(false);
    clearUploadProgress();
}

QCoro::Task<> InternalChatViewModel::sendImages(QList<ImageItem> items)
{
    if (items.isEmpty() || m_isSending)
        co_return;
    if (items.size() > maxImagesPerMessage)
        items.resize(maxImagesPerMessage);
    QPointer<InternalChatViewModel> self(this);
    auto service = m_service;
    const QString chatId = m_summary.id;
    setIsSending(true);
    startUploadProgress();

    QList<qint64> sizes;
    for (const ImageItem& item : items)
        sizes.append(item.data.size());
    const auto overall = std::make_shared<UploadProgressAggregator>(sizes, progressReporter());
    // One slot per item, so the addresses come out in the items' order whatever order the uploads end in.
    const auto urls = std::make_shared<QList<QString>>(items.size());
    try {
        {
            TaskGroup uploads(TaskGroup::Policy::FirstFailureCancels);
            for (qsizetype i = 0; i < items.size(); ++i) {
                uploads.add([service, overall, urls, i, item = items[i]]() -> QCoro::Task<> {
                    ProgressHandler progress = [overall, i](double fraction) { overall->update(i, fraction); };
                    QString type = u"image/jpeg"_s;
                    const UploadResult uploaded =
                        co_await service->uploadImage(item.data, item.filename, std::move(type), std::move(progress));
                    (*urls)[i] = uploaded.url;
                });
            }
            co_await uploads.wait();
        }
        QList<QString> addresses = *urls;
        const InternalMessage stored = co_await service->sendInternalImages(chatId, std::move(addresses), std::nullopt);
        if (self)
            append(stored);
    } catch (const CancelledError&) {
    } catch (const std::exception& e) {
        if (self)
            setErrorMessage(describeException(e));
    }
    if (!self)
        co_return;
    setIsSending(false);
    clearUploadProgress();
}

void InternalChatViewModel::append(const InternalMessage& message)
{
    if (indexOf(message.id) >= 0)
        return; // a refresh brought it in while the request was in flight
    // One row after the others, which are not compared again.
    m_messages.setRange(messages().size(), messages().size(), {message});
}

ProgressHandler InternalChatViewModel::progressReporter()
{
    // Reports come from any thread; each one hops to the GUI thread and finds the model only if it still exists.
    QPointer<InternalChatViewModel> self(this);
    return [self](double fraction) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, fraction] {
                if (self)
                    self->setUploadProgress(fraction);
            },
            Qt::QueuedConnection);
    };
}

void InternalChatViewModel::startUploadProgress()
{
    if (m_uploadProgress == 0.0)
        return;
    m_uploadProgress = 0.0;
    Q_EMIT uploadProgressChanged();
}

void InternalChatViewModel::setUploadProgress(double fraction)
{
    // Reports may arrive out of order and after the upload ended: the bar only moves forward, and only while
    // an upload runs.
    if (!m_uploadProgress || std::isnan(fraction) || fraction <= *m_uploadProgress)
        return;
    m_uploadProgress = fraction;
    Q_EMIT uploadProgressChanged();
}

void InternalChatViewModel::clearUploadProgress()
{
    if (!m_uploadProgress)
        return;
    m_uploadProgress.reset();
    Q_EMIT uploadProgressChanged();
}

} // namespace marovelle
