#pragma once

#include <QObject>
#include <QString>

namespace marovelle {

// The fixed choices of the reminder editor's repeat rule as the form offers them: a preset or a custom unit
// (its key as the rule stores it and its Vietnamese label), and a weekday button of a weekly rule (the day,
// 0 = Sunday … 6 = Saturday, and its short label). Values so that QML reads their fields by name.
struct RepeatChoice {
    Q_GADGET
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)

public:
    QString key;
    QString label;

    bool operator==(const RepeatChoice&) const = default;
};

struct WeekdayButton {
    Q_GADGET
    Q_PROPERTY(int day MEMBER day CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)

public:
    int day = 0;
    QString label;

    bool operator==(const WeekdayButton&) const = default;
};

} // namespace marovelle
