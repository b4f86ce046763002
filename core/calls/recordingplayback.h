#pragma once

#include <QDateTime>
#include <QObject>

#include <optional>

namespace marovelle {

// The rules of the recording player, apart from the media player itself: what the slider and the two time
// texts show, when the recording rewinds, and where a drag seeks. The sheet feeds it the player's ticks
// (about every 0.25 s) and does what the answers say.
class RecordingPlayback : public QObject {
    Q_OBJECT
    Q_PROPERTY(double position READ position WRITE setPosition NOTIFY positionChanged)
    // 1 until the player knows the recording's length.
    Q_PROPERTY(double duration READ duration NOTIFY durationChanged)
    // The slider's upper bound: the duration, at least 1.
    Q_PROPERTY(double sliderEnd READ sliderEnd NOTIFY durationChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY playingChanged)
    Q_PROPERTY(bool scrubbing READ scrubbing NOTIFY scrubbingChanged)
    Q_PROPERTY(QString positionText READ positionText NOTIFY positionChanged)
    Q_PROPERTY(QString durationText READ durationText NOTIFY durationChanged)

public:
    static constexpr double endTolerance = 0.05;

    using QObject::QObject;

    double position() const { return m_position; }
    // The slider writes the position while the member drags it.
    void setPosition(double seconds);
    double duration() const { return m_duration; }
    double sliderEnd() const { return std::max(m_duration, 1.0); }
    bool playing() const { return m_playing; }
    bool scrubbing() const { return m_scrubbing; }
    QString positionText() const { return clock(m_position); }
    QString durationText() const { return clock(m_duration); }

    // One tick of the player at `seconds`; `length` is the recording's length when the player knows it
    // (NaN, infinite or not above 0 otherwise). Returns true when the recording reached its end: the sheet
    // then seeks to 0 and pauses (the state already shows 0 and not playing).
    Q_INVOKABLE bool tick(double seconds, double length, bool playerPlaying);
    // A drag began (true) or ended (false); the end returns the position to seek to, once.
    std::optional<double> setScrubbing(bool scrubbing);
    // For QML: the seek target at the end of a drag, or -1 for none.
    Q_INVOKABLE double scrub(bool scrubbing);

    // The call's date under the title: the time today, "Hôm qua", else day and month.
    Q_INVOKABLE static QString dateText(const QDateTime& date);

    // "%d:%02d" of whole seconds: minutes without padding and no hour part; a negative value or NaN is 0:00.
    Q_INVOKABLE static QString clock(double seconds);

Q_SIGNALS:
    void positionChanged();
    void durationChanged();
    void playingChanged();
    void scrubbingChanged();

private:
    void setDuration(double seconds);
    void setPlaying(bool playing);

    double m_position = 0;
    double m_duration = 1;
    bool m_playing = false;
    bool m_scrubbing = false;
};

} // namespace marovelle
