#pragma once

class QNetworkReply;

namespace marovelle {

// Stops a network reply whose wait was cancelled, as abort() does, and lets it go with nothing more reaching
// it. Qt 6.4 warns ("Internal problem, this method must only be called once") when a reply is given a second
// error: abort() gives it one, and its transfer's thread, which learns of the abort only later, may meanwhile
// hand it the error of a refusal (400 and above) that was on its way in. The reply goes at the next turn of
// the event loop, before anything the thread hands it from now on, and what it was handed before and has not
// taken yet is dropped. Null does nothing.
void abortCancelledReply(QNetworkReply* reply);

} // namespace marovelle
