/*
 * Checks the one-line summary of a SIP message and the trace file that logged lines go to. The
 * folder is set through static calls on SipTrace, so the fixture points it at a fresh temporary
 * folder before a test and clears it afterwards. A line may still be waiting to be written when
 * log() returns, so the tests read the file through contents(), which waits for the writes first.
 */
#include "sip/siptrace.h"
#include "testsupport.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;

namespace {

TEST(SipTraceSummary, Lines)
{
    const QString callId = u"abcdefghijklmnopqrst"_s;
    // The Call-ID is cut to 12 characters, so the 20 letters stop at l. Header names match in any
    // case and values are trimmed, but the short form i: is not taken for Call-ID. A bare newline
    // does not end a line, so the last text counts as one long first line.
    const std::pair<QString, QString> cases[] = {
        {u"INVITE sip:0901@pbx SIP/2.0\r\nCall-ID: %1\r\nCSeq: 1 INVITE\r\n\r\nv=0"_s.arg(callId),
         u"INVITE sip:0901@pbx SIP/2.0 | call-id=abcdefghijkl cseq=1 INVITE"_s},
        {QString(), u"? | call-id= cseq="_s},
        {u"SIP/2.0 200 OK\r\ni: short\r\nCSEQ:  2 REGISTER \r\n\r\n"_s, u"SIP/2.0 200 OK | call-id= cseq=2 REGISTER"_s},
        {u"\r\n\r\nSIP/2.0 100 Trying\r\ncall-id:x\r\n"_s, u"SIP/2.0 100 Trying | call-id=x cseq="_s},
        {u"SIP/2.0 200 OK\nCall-ID: x\n\n"_s, u"SIP/2.0 200 OK\nCall-ID: x\n\n | call-id= cseq="_s},
    };
    for (const auto& [message, summary] : cases) {
        SCOPED_TRACE(message.toStdString());
        EXPECT_EQ(SipTrace::summary(message), summary);
    }
}

class SipTraceFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        SipTrace::setFolder(folder.path());
    }
    void TearDown() override { SipTrace::setFolder(QString()); }

    QByteArray contents()
    {
        SipTrace::waitForWrites();
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString path() const { return folder.filePath(u"sip-trace.log"_s); }
    // Opening with WriteOnly alone empties the file, so it ends up exactly this long whatever it
    // held before.
    void fill(qint64 size)
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        file.write(QByteArray(size, 'x'));
    }

    QTemporaryDir folder;
};

TEST_F(SipTraceFile, AppendsTimeStampedLinesInOrderWithOwnerOnlyAccess)
{
    for (int i = 0; i < 50; ++i)
        SipTrace::log(u"dòng %1"_s.arg(i));
    const QList<QByteArray> lines = contents().split('\n');
    // Fifty lines that each end in a newline split into 51 parts, the last one empty.
    ASSERT_EQ(lines.size(), 51);
    EXPECT_TRUE(lines.last().isEmpty());
    const QRegularExpression entry(u"^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d dòng (\\d+)$"_s);
    for (int i = 0; i < 50; ++i) {
        const auto match = entry.match(QString::fromUtf8(lines[i]));
        ASSERT_TRUE(match.hasMatch()) << lines[i].toStdString();
        EXPECT_EQ(match.captured(1).toInt(), i);
    }
    const QFileDevice::Permissions permissions = QFile::permissions(path());
    EXPECT_TRUE(permissions.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_FALSE(permissions & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                                | QFileDevice::WriteOther | QFileDevice::ExeOwner));
}

TEST_F(SipTraceFile, StartsAgainOnlyPastTheLimit)
{
    fill(SipTrace::sizeLimit);
    SipTrace::log(u"appended"_s);
    QByteArray text = contents();
    // At exactly the limit the line is still appended: 12 characters of time, a space, 8 of text
    // and a newline make 22.
    EXPECT_EQ(text.size(), SipTrace::sizeLimit + 22);
    EXPECT_TRUE(text.endsWith(" appended\n"));

    fill(SipTrace::sizeLimit + 1);
    SipTrace::log(u"fresh"_s);
    text = contents();
    // One byte past the limit the old contents are gone, leaving 12 + 1 + 5 + 1 = 19 bytes.
    EXPECT_EQ(text.size(), 19);
    EXPECT_TRUE(text.endsWith(" fresh\n"));
}

TEST_F(SipTraceFile, AnUnwritableFolderLosesOnlyTheFileLine)
{
    QFile blocker(folder.filePath(u"blocked"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SipTrace::setFolder(blocker.fileName()); // a file, not a folder
    SipTrace::log(u"nowhere"_s);
    SipTrace::waitForWrites();
    SipTrace::setFolder(folder.path());
    SipTrace::log(u"back"_s);
    EXPECT_TRUE(contents().endsWith(" back\n"));
}

} // namespace
