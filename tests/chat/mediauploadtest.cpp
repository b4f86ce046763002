/*
 * These tests run the image upload against a fake service that records each request. The normal
 * path posts to the presign endpoint, then PUTs the bytes to the address it answered, with the
 * headers it answered. A 501 from presign leads instead to one multipart POST to /api/upload, and
 * the other presign failures tested and a refused PUT surface as an APIError. Each table row
 * clears the recorded requests before uploading, so counts and indexes belong to that row alone,
 * while the registered replies stay in place.
 */
#include "api/apitestfixture.h"
#include "chat/mediaupload.h"
#include "fakes/conversationreplies.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;
using marovelle::fakes::ConversationReplies;
using marovelle::fakes::FakeReply;
using marovelle::fakes::RecordedRequest;
using marovelle::testing::await;

namespace {

class MediaUpload : public marovelle::testing::ApiTest {
protected:
    void SetUp() override
    {
        ApiTest::SetUp();
        ConversationReplies::install(service);
        // A workspace is set so that the check for no X-Workspace-Id on the storage PUT has
        // something to catch.
        client->setWorkspace(u"ws-own"_s);
    }

    // Both arguments are spliced into the reply as raw JSON text. `headers` must be a whole object
    // such as {}, and `extra`, if not empty, must begin with a comma because it lands just before
    // the closing brace. The upload address points back at the fake service, so the PUT is
    // recorded too.
    void presignAnswers(const QByteArray& headers, const QByteArray& extra = {})
    {
        service.on("POST", u"/api/upload/presign"_s,
                   FakeReply::json(R"({"upload_url":")" + service.baseUrl().toString().toUtf8() +
                                   R"(/storage/k1?sig=a%2Bb","headers":)" + headers +
                                   R"(,"url":"https://cdn.example.vn/k1.jpg")" + extra + "}"));
    }

    UploadResult upload(const QByteArray& data, const QString& name = u"a.jpg"_s,
                        const QString& type = u"image/jpeg"_s)
    {
        return await(chatapi::uploadImage(*client, data, name, type));
    }

    // A successful upload gives nullopt, which never equals an expected error, so a missing
    // failure shows up in the comparison. Exceptions other than APIError pass through to the test.
    std::optional<APIError> failureOf(const QByteArray& data)
    {
        try {
            upload(data);
        } catch (const APIError& e) {
            return e;
        }
        return std::nullopt;
    }

    // The boundary the client chose, from the multipart request's content type.
    static QByteArray boundaryOf(const RecordedRequest& request)
    {
        const QByteArray type = request.header("Content-Type").value_or(QByteArray());
        const QByteArray prefix = "multipart/form-data; boundary=";
        // A missing or different content type gives an empty boundary, which then fails the
        // boundary pattern in the 501 test.
        return type.startsWith(prefix) ? type.mid(prefix.size()) : QByteArray();
    }
};

TEST_F(MediaUpload, PresignsThenPutsExactlyTheGivenHeaders)
{
    const struct {
        const char* name;
        QByteArray data;
        QByteArray headers;
        QByteArray extra;
        QByteArray presignBody;
        QList<QPair<QByteArray, QByteArray>> putHeaders;
        // The size is the byte count of the data, 3 for "xyz". Name and type are the caller's
        // unless the presign reply carries its own, as the second row's k1.jpg and image/webp do.
        UploadResult result;
    } cases[] = {
        {"headers given, name and type from the caller", "xyz", R"({"Content-Type":"image/jpeg","x-amz-acl":"private"})",
         {}, R"({"content_type":"image/jpeg","filename":"a.jpg","size":3})",
         {{"Content-Type", "image/jpeg"}, {"x-amz-acl", "private"}},
         UploadResult{u"https://cdn.example.vn/k1.jpg"_s, u"a.jpg"_s, u"image/jpeg"_s, 3}},
        {"no headers at all, the service's own name and type", "xyz", "{}", R"(,"name":"k1.jpg","type":"image/webp")",
         R"({"content_type":"image/jpeg","filename":"a.jpg","size":3})", {},
         UploadResult{u"https://cdn.example.vn/k1.jpg"_s, u"k1.jpg"_s, u"image/webp"_s, 3}},
        {"empty data", "", "{}", {}, R"({"content_type":"image/jpeg","filename":"a.jpg","size":0})", {},
         UploadResult{u"https://cdn.example.vn/k1.jpg"_s, u"a.jpg"_s, u"image/jpeg"_s, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service.clearRequests();
        presignAnswers(c.headers, c.extra);
        EXPECT_EQ(upload(c.data), c.result);
        // Stops the test here if the count is off, since the lines below index both requests.
        ASSERT_EQ(service.requests().size(), 2);
        const RecordedRequest& presign = service.requests()[0];
        EXPECT_EQ(presign.path, "/api/upload/presign");
        EXPECT_EQ(presign.body, c.presignBody);
        EXPECT_EQ(presign.header("Authorization"), "Bearer token-1");
        const RecordedRequest& put = service.requests()[1];
        EXPECT_EQ(put.method, "PUT");
        EXPECT_EQ(put.path, "/storage/k1");
        // Compared in raw form because %2B must arrive still encoded: a decoded plus sign would be
        // a different query.
        EXPECT_EQ(put.rawQuery, "sig=a%2Bb");
        EXPECT_EQ(put.body, c.data);
        // The presign request carries the bearer token, but the PUT may carry only what the
        // presign reply asked for, so none of these may appear on it.
        for (const QByteArray name : {"Authorization", "X-Workspace-Id", "Accept", "X-No-Signup"}) {
            SCOPED_TRACE(name.constData());
            EXPECT_FALSE(put.hasHeader(name));
        }
        for (const auto& [name, value] : c.putHeaders)
            EXPECT_EQ(put.header(name), value);
        // With no headers answered, the caller's image/jpeg must not be put on the PUT either.
        if (c.putHeaders.isEmpty()) {
            EXPECT_FALSE(put.hasHeader("Content-Type"));
        }
    }
}

TEST_F(MediaUpload, A501LeadsToOneMultipartPostOfTheGoldenForm)
{
    const struct {
        const char* name;
        QList<FakeReply> presign;
    } cases[] = {
        {"501 at once", {FakeReply::json(501, R"({"message":"không hỗ trợ"})")}},
        {"501 after a 401 retry", {FakeReply::json(401, "{}"), FakeReply::empty(501)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service.clearRequests();
        // In the second row the 401 makes the client ask presign again, and the 501 that starts
        // the fallback comes from that second attempt.
        service.onSequence("POST", u"/api/upload/presign"_s, c.presign);
        EXPECT_EQ(upload("xyz"), ConversationReplies::uploadResult());

        const auto posts = service.requestsTo("POST", u"/api/upload"_s);
        // The path matches exactly, so the presign posts, two of them in the second row, are not
        // counted here.
        ASSERT_EQ(posts.size(), 1);
        EXPECT_TRUE(service.requestsTo("PUT", u"/storage/*"_s).isEmpty());
        const QByteArray boundary = boundaryOf(posts[0]);
        EXPECT_TRUE(QRegularExpression(u"^Boundary-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"_s)
                        .match(QString::fromLatin1(boundary))
                        .hasMatch())
            << boundary.constData();
        // The client picks the boundary, so the expected body is built around the one received.
        // Each delimiter puts two dashes before it, and the closing one has two after it as well.
        const QByteArray golden = "--" + boundary + "\r\n" +
                                  "Content-Disposition: form-data; name=\"file\"; filename=\"a.jpg\"\r\n"
                                  "Content-Type: image/jpeg\r\n"
                                  "\r\n"
                                  "xyz\r\n--" +
                                  boundary + "--\r\n";
        EXPECT_EQ(posts[0].body, golden);
        EXPECT_EQ(posts[0].header("Authorization"), "Bearer token-1");
    }
}

TEST_F(MediaUpload, OtherFailuresAreThrownWithoutAFallback)
{
    const struct {
        const char* name;
        FakeReply presign;
        std::optional<FakeReply> put;
        // The error text is the reply's own message where it has one. The empty 405 gets a general
        // text with the status number, and a 403 from storage gets a text of its own.
        APIError error;
        int presigns;
    } cases[] = {
        {"presign 404", FakeReply::json(404, R"({"message":"Không có"})"), {}, APIError(404, u"Không có"_s), 1},
        {"presign 405", FakeReply::empty(405), {}, APIError(405, u"Lỗi máy chủ (405)"_s), 1},
        {"presign 500", FakeReply::json(500, R"({"message":"Hỏng"})"), {}, APIError(500, u"Hỏng"_s), 1},
        {"put 403", FakeReply::json(R"({"upload_url":"PUT_URL","headers":{},"url":"u"})"), FakeReply::empty(403),
         APIError(403, u"Liên kết tải lên đã hết hạn hoặc không hợp lệ, hãy thử lại"_s), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service.clearRequests();
        FakeReply presign = c.presign;
        // The row can't spell out the fake service's address, so it is filled in here; bodies
        // without the marker stay as they are.
        presign.body.replace("PUT_URL", service.baseUrl().toString().toUtf8() + "/storage/k2");
        service.on("POST", u"/api/upload/presign"_s, presign);
        if (c.put)
            service.on("PUT", u"/storage/*"_s, *c.put);
        EXPECT_EQ(failureOf("xyz"), c.error);
        // A single presign shows that the failure was not retried.
        EXPECT_EQ(service.requestsTo("POST", u"/api/upload/presign"_s).size(), c.presigns);
        EXPECT_TRUE(service.requestsTo("POST", u"/api/upload"_s).isEmpty());
    }
}

TEST_F(MediaUpload, AFileNameOrTypeCannotAddHeaderLines)
{
    service.on("POST", u"/api/upload/presign"_s, FakeReply::empty(501));
    // Line breaks are dropped from a name, while backslashes and quotes each gain a backslash: a\"
    // becomes a\\\". A type holding a line break is replaced whole by application/octet-stream,
    // even when the break is its last character.
    const struct {
        const char* name;
        QString filename;
        QString mimeType;
        QByteArray disposition;
        QByteArray type;
    } cases[] = {
        {"CR and LF in the name", u"a.jpg\r\nX-Evil: 1"_s, u"image/jpeg"_s,
         R"(Content-Disposition: form-data; name="file"; filename="a.jpgX-Evil: 1")", "Content-Type: image/jpeg"},
        {"a quote in the name", u"a\".jpg"_s, u"image/jpeg"_s,
         R"(Content-Disposition: form-data; name="file"; filename="a\".jpg")", "Content-Type: image/jpeg"},
        // An escaped quote's backslash, or a trailing one, must not close the quoted name early.
        {"a backslash before a quote", u"a\\\"; name=\"evil"_s, u"image/jpeg"_s,
         R"(Content-Disposition: form-data; name="file"; filename="a\\\"; name=\"evil")", "Content-Type: image/jpeg"},
        {"a trailing backslash", u"a\\"_s, u"image/jpeg"_s,
         R"(Content-Disposition: form-data; name="file"; filename="a\\")", "Content-Type: image/jpeg"},
        {"a line break in the type", u"a.jpg"_s, u"image/jpeg\r\nX-Evil: 1"_s,
         R"(Content-Disposition: form-data; name="file"; filename="a.jpg")", "Content-Type: application/octet-stream"},
        {"a line feed ending the type", u"a.jpg"_s, u"image/jpeg\n"_s,
         R"(Content-Disposition: form-data; name="file"; filename="a.jpg")", "Content-Type: application/octet-stream"},
        {"Vietnamese name stays", u"ảnh bánh.jpg"_s, u"image/jpeg"_s,
         "Content-Disposition: form-data; name=\"file\"; filename=\"" + u"ảnh bánh.jpg"_s.toUtf8() + "\"",
         "Content-Type: image/jpeg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service.clearRequests();
        upload("xyz", c.filename, c.mimeType);
        const auto posts = service.requestsTo("POST", u"/api/upload"_s);
        ASSERT_EQ(posts.size(), 1);
        const QList<QByteArray> lines = posts[0].body.split('\n');
        // Six line feeds split the body into seven pieces, the last one empty. A line break let
        // through from a name or type would make an eighth.
        ASSERT_EQ(lines.size(), 7) << "boundary, two header lines, blank line, data, closing boundary, end";
        // Splitting at the line feed leaves the carriage return at the end of each piece.
        EXPECT_EQ(lines[1], c.disposition + "\r");
        EXPECT_EQ(lines[2], c.type + "\r");
        EXPECT_EQ(lines[3], "\r");
    }
}

} // namespace
