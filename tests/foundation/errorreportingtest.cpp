/*
 * Checks what ErrorReporting lets through to the installed sink and in what form. The fixture
 * installs a sink that records each call in a list, the tests report or warn, and the list shows
 * what arrived. The sink is shared by the whole program, so each test must leave none behind.
 */
#include "api/apierror.h"
#include "foundation/errorreporting.h"

#include <gtest/gtest.h>

using namespace marovelle;
using namespace Qt::StringLiterals;

namespace {

struct Received {
    // False for a warning, which reaches the sink with a null error pointer.
    bool hadError = false;
    QString message;
    Extras extras;
};

class ErrorReportingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Only whether the pointer was null is kept, since the reported exceptions are temporaries
        // that end with the call.
        ErrorReporting::install([this](const std::exception* error, const QString& message, const Extras& extras) {
            received.append({error != nullptr, message, extras});
        });
    }
    // The sink holds a pointer to the fixture and must be gone before the fixture is.
    void TearDown() override { ErrorReporting::install(nullptr); }

    QList<Received> received;
};

} // namespace

TEST_F(ErrorReportingTest, DropsWhatIsNoFaultOfTheProgram)
{
    ErrorReporting::report(CancelledError(), u"X.cancelled"_s);
    // Status 0 stands for a server that was not reached; like an expired login (401), it is
    // dropped.
    ErrorReporting::report(APIError(0, u"Không kết nối được máy chủ"_s), u"X.offline"_s);
    ErrorReporting::report(APIError(401, u"Phiên đăng nhập đã hết hạn"_s), u"X.expired"_s);
    EXPECT_TRUE(received.isEmpty());

    // 403 is reported although 401 is not, so the filter goes by the exact status and not by the
    // 4xx range.
    for (const int status : {403, 404, 422, 500})
        ErrorReporting::report(APIError(status, u"lỗi"_s), u"X.status"_s);
    EXPECT_EQ(received.size(), 4);
}

TEST_F(ErrorReportingTest, WhereReplacesTheCallersEntryAndLeadsTheMessage)
{
    ErrorReporting::report(APIError(500, u"Lỗi máy chủ (500)"_s), u"ChatViewModel.send"_s,
                           {{u"where"_s, u"elsewhere"_s}, {u"path"_s, u"/api/x"_s}});
    ASSERT_EQ(received.size(), 1);
    EXPECT_TRUE(received[0].hadError);
    EXPECT_EQ(received[0].message, u"ChatViewModel.send: Lỗi máy chủ (500)"_s);
    EXPECT_EQ(received[0].extras, (Extras{{u"where"_s, u"ChatViewModel.send"_s}, {u"path"_s, u"/api/x"_s}}));
}

TEST_F(ErrorReportingTest, WarningsPassUnchanged)
{
    ErrorReporting::warn(u"Bỏ qua 1 phần tử không giải mã được"_s, {});
    ASSERT_EQ(received.size(), 1);
    EXPECT_FALSE(received[0].hadError);
    EXPECT_EQ(received[0].message, u"Bỏ qua 1 phần tử không giải mã được"_s);
    EXPECT_TRUE(received[0].extras.isEmpty());
}

TEST_F(ErrorReportingTest, NothingIsKeptWhileNoSinkIsInstalled)
{
    ErrorReporting::install(nullptr);
    ErrorReporting::report(APIError(500, u"x"_s), u"X.y"_s);
    ErrorReporting::warn(u"w"_s);
    // Installs the recording sink again; had the two calls above been queued, they would arrive
    // now.
    SetUp();
    EXPECT_TRUE(received.isEmpty());
}

TEST_F(ErrorReportingTest, ASinkMayReportFromInsideItself)
{
    int depth = 0;
    ErrorReporting::install([&](const std::exception*, const QString&, const Extras&) {
        // Only the first call warns again, which stops the recursion at a depth of two.
        if (++depth == 1)
            ErrorReporting::warn(u"nested"_s); // would deadlock if the lock were held while the sink runs
    });
    ErrorReporting::warn(u"outer"_s);
    EXPECT_EQ(depth, 2);
}
