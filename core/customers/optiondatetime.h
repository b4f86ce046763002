#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace marovelle {

// Date-times kept as text in order options: stored as "yyyy-MM-dd'T'HH:mm" and shown as "HH:mm dd/MM/yyyy",
// both local wall-clock time of `zone` (the device's zone unless a caller passes one), 24-hour clock, ASCII
// digits. Seconds and zones in a stored text are ignored: "2024-05-01T10:30:00Z" is 10:30 local time.
class OptionDateTime {
public:
    // "yyyy-MM-dd'T'HH:mm" from the first 16 characters, else "yyyy-MM-dd" from the first 10 (the start of
    // that day), else no value. A wall-clock time inside a daylight-saving gap is read with the offset in
    // force before the gap, so it lands just after it.
    static std::optional<QDateTime> parse(QStringView text, const QTimeZone& zone = QTimeZone::systemTimeZone());
    static QString string(const QDateTime& moment, const QTimeZone& zone = QTimeZone::systemTimeZone());
    // "14:05 01/05/2024".
    static QString display(const QDateTime& moment, const QTimeZone& zone = QTimeZone::systemTimeZone());

    OptionDateTime() = delete;
};

} // namespace marovelle
