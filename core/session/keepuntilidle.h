#pragma once

#include <QObject>

#include <functional>
#include <memory>

namespace marovelle {

class Session;

// Keeps an object (a tool sheet's view model) whose work outlived the sheet until that work has ended: the
// object leaves its parent, and once `busy` turns false, checked at every call of the notifier that
// `watch` hands to the object's signals, it is deleted later, with `keep` (what it works over: its service).
// The session ending first deletes it at once, while the API client still exists, which ends the work as
// a cancellation.
void keepUntilIdle(Session& session, QObject* object, std::function<bool()> busy,
                   const std::function<void(QObject* object, std::function<void()> notify)>& watch,
                   std::shared_ptr<void> keep);

} // namespace marovelle
