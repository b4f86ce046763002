// Sending: text with mentions and a reply, one file, and a batch of images uploaded side by side with one
// overall progress. Nothing is shown before the service stored the message; one flag keeps the three apart.

#include "internalchatviewmodel.h"

#include "api/uploadprogress.h"
#include "foundation/taskgroup.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace marovelle {

QCoro::Task<bool> InternalChatViewModel::send(QString text, QList<QString> mentions)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || isSending())
        co_return false;
    const LoadState::BusyHold sendingHeld = sending()->holdSending();
    auto sendCall = work().run(
        u"InternalChatViewModel.send"_s,
        [service = m_service, chatId = m_summary.id, trimmed,
         replyToId = replyTo() ? std::optional<QString>(replyTo()->id) : std::nullopt,
         mentions = std::move(mentions)] {
            return service->sendInternalMessage(chatId, u"text"_s, trimmed, std::nullopt, std::nullopt, replyToId,
                                                mentions);
        },
        LoadState::Busy::Quiet);
    const std::optional<InternalMessage> stored = co_await std::move(sendCall);
    if (!stored)
        co_return false;
    append(*stored);
    setReplyTo(std::nullopt);
    co_return true;
}

QCoro::Task<> InternalChatViewModel::sendFile(QByteArray data, QString filename, QString mimeType)
{
    if (isSending())
        co_return;
    const LoadState::BusyHold sendingHeld = sending()->holdSending();
    sending()->startUpload();
    auto sendCall = work().run(
        u"InternalChatViewModel.sendFile"_s,
        [service = m_service, chatId = m_summary.id, data = std::move(data), filename = std::move(filename),
         mimeType = std::move(mimeType), progress = progressReporter()]() -> QCoro::Task<InternalMessage> {
            // Exactly "image/" in lower case: anything else goes as a file.
            const QString kind = mimeType.startsWith(u"image/"_s) ? u"image"_s : u"file"_s;
            // Named calls only: GCC 12 destroys temporaries built inside a co_await expression twice.
            QCoro::Task<UploadResult> upload = service->uploadImage(data, filename, mimeType, progress);
            const UploadResult uploaded = co_await std::move(upload);
            const std::optional<QString> url = uploaded.url;
            const std::optional<QString> storedName = uploaded.name ? uploaded.name : std::optional<QString>(filename);
            QCoro::Task<InternalMessage> store = service->sendInternalMessage(chatId, kind, QString(), url, storedName, std::nullopt);
            co_return co_await std::move(store);
        },
        LoadState::Busy::Quiet);
    if (const std::optional<InternalMessage> stored = co_await std::move(sendCall))
        append(*stored);
    sending()->endUpload();
}

QCoro::Task<> InternalChatViewModel::sendImages(QList<ImageItem> items)
{
    if (items.isEmpty() || isSending())
        co_return;
    if (items.size() > maxImagesPerMessage)
        items.resize(maxImagesPerMessage);
    const LoadState::BusyHold sendingHeld = sending()->holdSending();
    sending()->startUpload();

    QList<qint64> sizes;
    for (const ImageItem& item : items)
        sizes.append(item.data.size());
    const auto overall = std::make_shared<UploadProgressAggregator>(sizes, progressReporter());
    auto sendCall = work().run(
        u"InternalChatViewModel.sendImages"_s,
        [service = m_service, chatId = m_summary.id, items, overall]() -> QCoro::Task<InternalMessage> {
            // One slot per item, so the addresses come out in the items' order whatever order the uploads end in.
            const auto urls = std::make_shared<QList<QString>>(items.size());
            {
                TaskGroup uploads(TaskGroup::Policy::FirstFailureCancels);
                for (qsizetype i = 0; i < items.size(); ++i) {
                    uploads.add([service, overall, urls, i, item = items[i]]() -> QCoro::Task<> {
                        ProgressHandler progress = [overall, i](double fraction) { overall->update(i, fraction); };
                        QString type = u"image/jpeg"_s;
                        const UploadResult uploaded = co_await service->uploadImage(item.data, item.filename,
                                                                                    std::move(type), std::move(progress));
                        (*urls)[i] = uploaded.url;
                    });
                }
                co_await uploads.wait();
            }
            QList<QString> addresses = *urls;
            co_return co_await service->sendInternalImages(chatId, std::move(addresses), std::nullopt);
        },
        LoadState::Busy::Quiet);
    if (const std::optional<InternalMessage> stored = co_await std::move(sendCall))
        append(*stored);
    sending()->endUpload();
}

ProgressHandler InternalChatViewModel::progressReporter()
{
    // Reports come from any thread; each one hops to the GUI thread and finds the bar only while the model
    // exists. They may arrive out of order and after the upload ended: the bar only moves forward, and only
    // while an upload runs.
    auto report = whileAlive(sending(), [progress = sending()](double fraction) { progress->advanceUpload(fraction); });
    return [report](double fraction) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [report, fraction] { report(fraction); }, Qt::QueuedConnection);
    };
}

} // namespace marovelle
