#pragma once

#include <QCoroTask>
#include <QObject>

namespace marovelle {

// One of the per-workspace models the main view owns and keeps fresh: the unread feed, the internal chat
// list or the hotline call list. The features that own those models adapt them to this (each makes its own
// through the factory interface in its folder); the main view reloads them from its loops, shows their count
// as a badge and hands viewModel() to the feature's screen. Provider-neutral, so that neither side includes
// the other's folder for it.
class ShellModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    using QObject::QObject;

    // Fetches again and keeps its own error text. Never throws but for cancellation.
    virtual QCoro::Task<> reload() = 0;
    // Unread messages, unread internal messages or waiting calls.
    virtual int count() const = 0;
    // What the feature's screens bind to.
    virtual QObject* viewModel() = 0;

Q_SIGNALS:
    void countChanged();
};

} // namespace marovelle
