#pragma once

#include <QString>

namespace marovelle::api {

// Every id or other value that goes into a URL path passes through here: it becomes exactly one
// percent-encoded segment, so "/", "?", "#", "%" and dot segments in a value can never change the route.
//     u"/workspaces/"_s + api::segment(id) + u"/members"_s
QString segment(const QString& value);

// A query name or value, encoded so that a literal "+" arrives as "+" and not as a space.
QString queryComponent(const QString& value);

} // namespace marovelle::api
