#pragma once

#include "calllogitem.h"

#include <QDateTime>
#include <QObject>

#include <optional>

namespace marovelle {

// One call of the hotline screen as its row draws it, and what a tap on it does. The screen only draws these
// values; the rules live here so that they can be checked as tables.
struct HotlineCallRow {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(bool waiting MEMBER waiting CONSTANT)
    Q_PROPERTY(QString icon MEMBER icon CONSTANT)
    Q_PROPERTY(QString tone MEMBER tone CONSTANT)
    Q_PROPERTY(QString statusTitle MEMBER statusTitle CONSTANT)
    Q_PROPERTY(QString handlerText MEMBER handlerText CONSTANT)
    Q_PROPERTY(QString durationText MEMBER durationText CONSTANT)
    Q_PROPERTY(QString hotlineText MEMBER hotlineText CONSTANT)
    Q_PROPERTY(bool hasRecording MEMBER hasRecording CONSTANT)
    Q_PROPERTY(QString timeText MEMBER timeText CONSTANT)
    Q_PROPERTY(QString hintSymbol MEMBER hintSymbol CONSTANT)
    Q_PROPERTY(QString hintTone MEMBER hintTone CONSTANT)

public:
    QString id;
    bool waiting = false; // the name is bold while the call waits
    QString icon;         // the badge's symbol
    QString tone;         // "orange", "blue", "green" or "red": the badge, the status title, a waiting hint
    QString statusTitle;
    QString handlerText;  // "· " + the handler's name, for a call no longer waiting; else ""
    QString durationText; // "· 62:05" for a completed call with a duration; else ""
    QString hotlineText;  // "Hotline " + its name or number, for a call that came in; else ""
    bool hasRecording = false;
    QString timeText;     // the short time of the call against `now`
    QString hintSymbol;   // the action hint at the trailing edge
    QString hintTone;     // the call's tone while it waits, else "blue"

    bool operator==(const HotlineCallRow&) const = default;

    static HotlineCallRow of(const CallLogItem& call, const QDateTime& now);

    static QString iconFor(const CallLogItem& call);
    static QString toneFor(const CallLogItem& call);
    static QString handlerTextFor(const CallLogItem& call);
    static QString durationTextFor(const CallLogItem& call);
    static QString hotlineTextFor(const CallLogItem& call);
    static QString hintSymbolFor(const CallLogItem& call);
};

// What a tap on a row asks for, the first step that applies deciding.
struct HotlineTap {
    enum class Step {
        ShowCall, // a call is running: bring its screen back, whatever was tapped
        CallBack, // a finished call with a dialable number: call it (the stored phone, the display name)
        Claim,    // a waiting call, or one in progress that the member handles: claim it, then answer
        Notice,   // tell the member why nothing happens (`notice`)
    };

    Step step = Step::ShowCall;
    QString notice;

    bool operator==(const HotlineTap&) const = default;

    // `memberId` is the signed-in member's id; a call without a handler counts as the member's while no one is
    // signed in (both absent are equal).
    static HotlineTap of(const CallLogItem& call, bool callActive, const std::optional<QString>& memberId);
};

} // namespace marovelle
