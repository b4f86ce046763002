/*
 * Turns a connection time into a running minutes and seconds text. A new start or clock goes
 * through restart(), which drops the old loop, refreshes the text at once and launches a new loop
 * if the start is valid.
 */
#include "talktimer.h"

using namespace std::chrono_literals;

namespace marovelle {

TalkTimer::TalkTimer(QObject* parent) : QObject(parent)
{
}

QString TalkTimer::text(const QDateTime& connectedAt, const QDateTime& now)
{
    const qint64 seconds = std::max<qint64>(connectedAt.msecsTo(now) / 1000, 0);
    // The width of 2 is a minimum: 65 s gives 01:05, 6000 s gives 100:00.
    return QStringLiteral("%1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

void TalkTimer::setClock(Clock& clock)
{
    m_clock = &clock;
    restart();
}

void TalkTimer::setConnectedAt(const QDateTime& connectedAt)
{
    if (connectedAt == m_connectedAt && connectedAt.isValid() == m_connectedAt.isValid())
        return;
    m_connectedAt = connectedAt;
    Q_EMIT connectedAtChanged();
    restart();
}

void TalkTimer::refresh()
{
    const QString text = m_connectedAt.isValid() ? TalkTimer::text(m_connectedAt, m_clock->now()) : QString();
    if (text == m_text)
        return;
    m_text = text;
    Q_EMIT textChanged();
}

void TalkTimer::restart()
{
    m_loop.reset(); // ends the old schedule's sleep
    // Comes before the validity check so that clearing the start also empties the text.
    refresh();
    if (!m_connectedAt.isValid())
        return;
    m_loop = std::make_unique<CancelScope>();
    m_loop->launch([this]() -> QCoro::Task<> {
        for (;;) {
            // The next whole second after the connection; a start in the future waits for itself.
            const qint64 elapsed = m_connectedAt.msecsTo(m_clock->now());
            // At 2300 ms this waits 700, on an exact second a full 1000. Measuring from the
            // connection each round keeps late wake-ups from adding up.
            const qint64 wait = elapsed < 0 ? -elapsed : 1000 - elapsed % 1000;
            co_await m_clock->sleep(std::chrono::milliseconds(wait));
            refresh();
        }
    });
}

} // namespace marovelle
