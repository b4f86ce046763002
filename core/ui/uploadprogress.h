#pragma once

#include <QObject>

namespace marovelle {

// The chats' upload bar: the indicator's value and the percentage shown beside it. A value that is not
// finite (NaN or either infinity) shows as nothing uploaded.
class UploadProgress : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // 0 … 1.
    Q_INVOKABLE static double fraction(double progress);
    // 0 … 100, halves away from zero.
    Q_INVOKABLE static int percent(double progress);
    // The label, one space, the percentage and "%" ("Đang gửi ảnh… 42%").
    Q_INVOKABLE static QString text(const QString& label, double progress);
};

} // namespace marovelle
