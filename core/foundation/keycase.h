#pragma once

#include <QString>

namespace marovelle::json {

// "last_message_at" -> "lastMessageAt". A key with no "_" between its first and last non-underscore
// characters comes back unchanged (so "userID" and "wsAddr" survive); leading and trailing underscores stay.
QString camelFromSnake(const QString& key);

// "displayName" -> "display_name", "userID" -> "user_id", "myURLValue" -> "my_url_value": a word starts at a
// capital that follows a small letter, and a run of capitals ends one letter before the next small letter.
QString snakeFromCamel(const QString& name);

} // namespace marovelle::json
