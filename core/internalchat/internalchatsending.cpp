// Sending: text with mentions and a reply, one file, and a batch of images uploaded side by side with one
// overall progress. Nothing is shown before the service stored the message; one flag keeps the three apart.

#include "internalchatviewmodel.h"

#include "composerrules.h"
#include "api/uploadprogress.h"
#include "foundation/taskgroup.h"

using namespace Qt::StringLiterals;

namespace marovelle {

QCoro::Task<InternalMessage> InternalChatBackend::sendText(QString text, std::optional<QString> replyTo,
                                                          QList<QString> mentions) const
{
    return m_service->sendInternalMessage(m_chatId, u"text"_s, std::move(text), std::nullopt, std::nullopt,
                                        std::move(replyTo), std::move(mentions));
}

QCoro::Task<> InternalChatViewModel::sendFile(QByteArray data, QString filename, QString mimeType)
{
    QCoro::Task<bool> delivery = deliver(
        where("sendFile"), std::nullopt, true,
        [service = m_service, chatId = chatId(), data = std::move(data), filename = std::move(filename),
         mimeType = std::move(mimeType), progress = uploadReporter()]() -> QCoro::Task<InternalMessage> {
            // Exactly "image/" in lower case: anything else goes as a file.
            const QString kind = mimeType.startsWith(u"image/"_s) ? u"image"_s : u"file"_s;
            // Named calls only: GCC 12 destroys temporaries built inside a co_await expression twice.
            QCoro::Task<UploadResult> upload = service->uploadImage(data, filename, mimeType, progress);
            const UploadResult uploaded = co_await std::move(upload);
            const std::optional<QString> url = uploaded.url;
            const std::optional<QString> storedName = uploaded.name ? uploaded.name : std::optional<QString>(filename);
            QCoro::Task<InternalMessage> store = service->sendInternalMessage(chatId, kind, QString(), url, storedName, std::nullopt);
            co_return co_await std::move(store);
        });
    co_await std::move(delivery);
}

QCoro::Task<> InternalChatViewModel::sendImages(QList<ImageItem> items)
{
    if (items.isEmpty() || sending()->isSending())
        co_return;
    if (items.size() > maxImagesPerMessage)
        items.resize(maxImagesPerMessage);
    QList<qint64> sizes;
    for (const ImageItem& item : items)
        sizes.append(item.data.size());
    const auto overall = std::make_shared<UploadProgressAggregator>(sizes, uploadReporter());
    QCoro::Task<bool> delivery = deliver(
        where("sendImages"), std::nullopt, true,
        [service = m_service, chatId = chatId(), items, overall]() -> QCoro::Task<InternalMessage> {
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
        });
    co_await std::move(delivery);
}

QCoro::Task<> InternalChatViewModel::sendPhotos(QList<std::optional<QByteArray>> photos, qint64 stamp)
{
    QCoro::Task<> sending = sendImages(InternalComposerRules::numberedByPosition(photos, stamp));
    co_await std::move(sending);
}

QString InternalChatViewModel::replyTitle() const
{
    return replyingTo() ? u"Đang trả lời "_s + name(replyingTo()->senderId) : QString();
}

QString InternalChatViewModel::replyPreview() const
{
    return replyingTo() ? replyingTo()->previewText() : QString();
}

} // namespace marovelle
