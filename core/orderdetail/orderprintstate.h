#pragma once

#include <QObject>

namespace marovelle {

class OrderDetailController;

// The receipt print of the order detail as its button and alert bind to it: whether the printer is busy, and
// the note of the last print ("Đã gửi hóa đơn …" or why it failed), shown until the alert is closed. A face
// of the detail's controller, which prints (startPrint) and keeps the state.
class OrderPrintState : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool printing READ printing NOTIFY printingChanged)
    Q_PROPERTY(QString note READ note NOTIFY noteChanged)
    Q_PROPERTY(bool hasNote READ hasNote NOTIFY noteChanged)

public:
    explicit OrderPrintState(OrderDetailController& detail);

    bool printing() const;
    QString note() const;
    bool hasNote() const;

Q_SIGNALS:
    void printingChanged();
    void noteChanged();

private:
    OrderDetailController& m_detail;
};

} // namespace marovelle
