#pragma once

#include "calls/calllogitem.h"
#include "foundation/clock.h"
#include "foundation/recordlistmodel.h"

namespace marovelle {

// One customer's calls as the detail screen's call rows show them.
class CustomerCallListModel : public RecordListModel<CallLogItem> {
    Q_OBJECT

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        OutgoingRole,
        TitleRole,        // "Gọi ra · Đã gọi", "Gọi đến · Đang chờ hỗ trợ"
        TimeTextRole,     // the call's short time against now
        DurationTextRole, // "1:15" for a completed call with a duration, else ""
        HandlerRole,      // the handling member's name, else ""
        HasRecordingRole,
        ToneRole,         // "red", "orange", "blue" or "green"
    };

    explicit CustomerCallListModel(QObject* parent = nullptr) : RecordListModel(parent) {}

    // Where "now" comes from for the time texts.
    void setClock(Clock& clock) { m_clock = &clock; }

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    static QString title(const CallLogItem& call);
    static QString durationText(const CallLogItem& call);
    static QString tone(const CallLogItem& call);

protected:
    QString keyOf(const CallLogItem& call) const override { return call.id; }

private:
    Clock* m_clock = &Clock::system();
};

} // namespace marovelle
