#pragma once

#include "customerdetailcontroller.h"

#include <QObject>

namespace marovelle {

// The customer detail's calls as the calls section and the recording player bind to them: the load's
// progress and failure, the rows, and the recording playing. A face of the controller, which loads the calls
// and fetches a recording's address (play, dismissPlaying).
class CustomerDetailCallLog : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool callsLoaded READ callsLoaded NOTIFY callsChanged)
    Q_PROPERTY(QString callsError READ callsError NOTIFY callsChanged)
    Q_PROPERTY(marovelle::CustomerCallListModel* calls READ calls CONSTANT)
    Q_PROPERTY(bool hasPlaying READ hasPlaying NOTIFY playingChanged)
    Q_PROPERTY(QUrl playingUrl READ playingUrl NOTIFY playingChanged)
    Q_PROPERTY(QString playingTitle READ playingTitle NOTIFY playingChanged)
    Q_PROPERTY(QDateTime playingDate READ playingDate NOTIFY playingChanged)

public:
    explicit CustomerDetailCallLog(CustomerDetailController& detail);

    bool callsLoaded() const { return m_detail.callsLoaded(); }
    QString callsError() const { return m_detail.callsErrorText(); }
    CustomerCallListModel* calls() const { return m_detail.calls(); }
    bool hasPlaying() const { return m_detail.hasPlaying(); }
    QUrl playingUrl() const { return m_detail.playingUrl(); }
    QString playingTitle() const { return m_detail.playingTitle(); }
    QDateTime playingDate() const { return m_detail.playingDate(); }

Q_SIGNALS:
    void callsChanged();
    void playingChanged();

private:
    CustomerDetailController& m_detail;
};

} // namespace marovelle
