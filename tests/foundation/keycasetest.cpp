/*
 * Checks the conversion of keys between snake case and camel case with one table per direction.
 * The two are not exact inverses: media_URL becomes mediaUrl, which goes back as media_url.
 */
#include "foundation/keycase.h"

#include <gtest/gtest.h>

using namespace marovelle::json;

TEST(KeyCase, SnakeToCamel)
{
    // Underscores at either end are kept, and several between words count as one. A word after an
    // underscore gets one capital and is otherwise lowered; a key without underscores, such as
    // userID, stays as it is.
    const struct {
        const char16_t* wire;
        const char16_t* field;
    } cases[] = {
        {u"last_message_at", u"lastMessageAt"},
        {u"media_URL", u"mediaUrl"},
        {u"unreadCount", u"unreadCount"},
        {u"id", u"id"},
        {u"userID", u"userID"},
        {u"_private_key_", u"_privateKey_"},
        {u"__", u"__"},
        {u"a__b", u"aB"},
        {u"", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.wire).toStdString());
        EXPECT_EQ(camelFromSnake(QString::fromUtf16(c.wire)), QString::fromUtf16(c.field));
    }
}

TEST(KeyCase, CamelToSnake)
{
    // A run of capitals is one word, and its last capital starts the next word if a small letter
    // follows: myURLValue splits into my, URL and Value.
    const struct {
        const char16_t* field;
        const char16_t* wire;
    } cases[] = {
        {u"displayName", u"display_name"},
        {u"appVersion", u"app_version"},
        {u"userID", u"user_id"},
        {u"myURLValue", u"my_url_value"},
        {u"id", u"id"},
        {u"replyToMessageId", u"reply_to_message_id"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.field).toStdString());
        EXPECT_EQ(snakeFromCamel(QString::fromUtf16(c.field)), QString::fromUtf16(c.wire));
    }
}
