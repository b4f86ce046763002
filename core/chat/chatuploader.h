#pragma once

#include "uploadresult.h"
#include "api/apitypes.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

namespace marovelle {

// What the services of both chats offer alike: a photo or file stored at the service before the message that
// names it is sent. `progress` (may be empty) hears the share of the bytes sent so far, 0 to 1.
class ChatUploader {
public:
    virtual ~ChatUploader() = default;
    virtual QCoro::Task<UploadResult> uploadImage(QByteArray data, QString filename, QString mimeType,
                                                  ProgressHandler progress) = 0;
};

} // namespace marovelle
