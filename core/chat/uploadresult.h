#pragma once

#include "foundation/json.h"

#include <optional>

namespace marovelle {

// The reply of the upload endpoints. Strict: a reply without "url", or with a value of the wrong type, fails.
struct UploadResult {
    QString url;                 // where the uploaded file can be fetched
    std::optional<QString> name; // the stored file name
    std::optional<QString> type; // the file's type as the service reports it
    std::optional<qint64> size;  // bytes

    bool operator==(const UploadResult&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{json::field("url", &UploadResult::url), json::field("name", &UploadResult::name),
                          json::field("type", &UploadResult::type), json::field("size", &UploadResult::size)};
    }
};

} // namespace marovelle
