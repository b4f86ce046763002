#pragma once

#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

namespace marovelle::fakes {

class FakeService;

// The payment QR of the try-out: six banks, two saved accounts of "Tiệm Bánh Lan" (one the default, changes
// kept for the run), QR generation that saves a typed account when asked, and an order's payment QR. Every
// QR image is a picture this service draws and serves itself (/demo/qr/…), so nothing leaves the machine.
// The orders live with DemoOrders, which installs this with access to them.
class DemoPaymentQR {
public:
    // Applies `edit` (when given) to one order of a workspace and returns the order after it; none when the
    // workspace has no such order.
    using OrderAccess = std::function<std::optional<QJsonObject>(
        const QString& workspace, const QString& orderId, const std::function<void(QJsonObject&)>& edit)>;

    static void install(FakeService& service, OrderAccess orders);
    // The address of a QR picture on the service (it must be started).
    static QString imageUrl(const FakeService& service, const QString& name);

    DemoPaymentQR() = delete;
};

} // namespace marovelle::fakes
