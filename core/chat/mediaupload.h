#pragma once

#include "uploadresult.h"
#include "api/apitypes.h"

#include <QCoroTask>

namespace marovelle {

class APIClient;

namespace chatapi {

// Stores a photo or file at the service and returns its address: a presigned PUT of the bytes with exactly
// the headers the service hands out (never our credentials), or, only when the service answers the presign
// request with 501 (also on its retry after a 401), one multipart POST to the service itself. Progress is
// reported by the transfer of the bytes, never by the presign request. The customer chat and the internal
// chat both upload through here.
QCoro::Task<UploadResult> uploadImage(APIClient& api, QByteArray data, QString filename, QString mimeType,
                                      ProgressHandler progress = {});

} // namespace chatapi
} // namespace marovelle
