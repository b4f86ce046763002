/*
 * Keeps the state a recording player's screen shows and answers with what the media player must do
 * next. Ticks move the position except during a drag, when the slider writes it; the end of the
 * drag hands that position back as the seek target.
 */
#include "recordingplayback.h"

#include "formatting/format.h"

#include <cmath>

namespace marovelle {

void RecordingPlayback::setPosition(double seconds)
{
    // NaN equals nothing, itself included, so without its own test it would be stored and
    // signalled.
    if (seconds == m_position || std::isnan(seconds))
        return;
    m_position = seconds;
    Q_EMIT positionChanged();
}

void RecordingPlayback::setDuration(double seconds)
{
    if (seconds == m_duration)
        return;
    m_duration = seconds;
    Q_EMIT durationChanged();
}

void RecordingPlayback::setPlaying(bool playing)
{
    if (playing == m_playing)
        return;
    m_playing = playing;
    Q_EMIT playingChanged();
}

bool RecordingPlayback::tick(double seconds, double length, bool playerPlaying)
{
    if (!m_scrubbing)
        setPosition(seconds);
    const bool known = std::isfinite(length);
    if (known && length > 0)
        setDuration(length);
    setPlaying(playerPlaying);
    // With a length of 10, a tick at 9.96 is past 10 - 0.05 and ends the recording. The reset
    // comes last so that the tick's own values cannot overwrite it.
    if (known && seconds >= length - endTolerance) {
        setPosition(0);
        setPlaying(false);
        return true;
    }
    return false;
}

std::optional<double> RecordingPlayback::setScrubbing(bool scrubbing)
{
    if (scrubbing != m_scrubbing) {
        m_scrubbing = scrubbing;
        Q_EMIT scrubbingChanged();
    }
    if (scrubbing)
        return std::nullopt;
    return m_position;
}

double RecordingPlayback::scrub(bool scrubbing)
{
    return setScrubbing(scrubbing).value_or(-1);
}

QString RecordingPlayback::dateText(const QDateTime& date)
{
    return Format::shortTime(date.isValid() ? std::optional<QDateTime>(date) : std::nullopt);
}

QString RecordingPlayback::clock(double seconds)
{
    // NaN fails the comparison and counts as 0 too; the cap keeps a huge value inside 64 bits.
    const double clamped = seconds >= 0 ? std::min(seconds, 9.0e15) : 0.0;
    const auto whole = qint64(std::trunc(clamped));
    // 125.9 is cut to 125 and gives 2:05; 3725 gives 62:05.
    return QString::number(whole / 60) + u':' + QString::number(whole % 60).rightJustified(2, u'0');
}

} // namespace marovelle
