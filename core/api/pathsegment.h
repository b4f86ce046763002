#pragma once

#include <QString>

namespace marovelle::api {

// Every id or other value that goes into a URL path passes through here: it becomes exactly one
// percent-encoded segment, so "/", "?", "#" and "%" in a value can never change the route.
//     u"/workspaces/"_s + api::segment(id) + u"/members"_s
// "", "." and ".." cannot be one segment at all (URL handling turns an encoded dot back into a dot and the
// network layer then resolves it), so they throw APIError(0, "Đường dẫn yêu cầu không hợp lệ") and nothing
// is sent.
QString segment(const QString& value);

// A query name or value, encoded so that a literal "+" arrives as "+" and not as a space.
QString queryComponent(const QString& value);

} // namespace marovelle::api
