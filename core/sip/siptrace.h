#pragma once

#include <QString>

namespace marovelle {

// The diagnostic trace of the SIP user agent: every line goes to the logging category "<bundle id>.sip" and is
// appended with a time stamp to "sip-trace.log" (mode 0600) in the application's data folder, by one worker
// thread in call order. The file starts again from empty once it has passed 512,000 bytes. Callers never
// wait for the file, and never log secrets: the agent writes start lines, Call-IDs and CSeqs, no header values.
class SipTrace {
public:
    static constexpr qint64 sizeLimit = 512000;

    static void log(const QString& line);
    // "<start line> | call-id=<first 12 characters> cseq=<CSeq>", from the full header names only.
    static QString summary(const QString& message);

    // The folder of the trace file; empty: the application's data folder (AppDataLocation). Tests point it at
    // a temporary folder.
    static void setFolder(const QString& folder);
    // Blocks until every line logged so far is in the file (tests, and a host shutting down).
    static void waitForWrites();

    SipTrace() = delete;
};

} // namespace marovelle
