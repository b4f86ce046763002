#pragma once

#include "foundation/cancellation.h"
#include "foundation/clock.h"

#include <QDateTime>
#include <QObject>

namespace marovelle {

// The call screen's talk timer: "%02d:%02d" of the whole seconds since the call connected, minutes not
// folded into hours (75:03, 100:00), 00:00 for a start in the future. It refreshes once a second on the
// clock, on a schedule that starts at the moment of connection, and only while it has a start.
class TalkTimer : public QObject {
    Q_OBJECT
    // Invalid (undefined in QML): no timer.
    Q_PROPERTY(QDateTime connectedAt READ connectedAt WRITE setConnectedAt NOTIFY connectedAtChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)

public:
    explicit TalkTimer(QObject* parent = nullptr);

    void setClock(Clock& clock);
    QDateTime connectedAt() const { return m_connectedAt; }
    void setConnectedAt(const QDateTime& connectedAt);
    QString text() const { return m_text; }

    static QString text(const QDateTime& connectedAt, const QDateTime& now);

Q_SIGNALS:
    void connectedAtChanged();
    void textChanged();

private:
    void restart();
    void refresh();

    Clock* m_clock = &Clock::system();
    QDateTime m_connectedAt;
    QString m_text;
    std::unique_ptr<CancelScope> m_loop;
};

} // namespace marovelle
