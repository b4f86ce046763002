#pragma once

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <memory>

namespace marovelle::fakes {

class FakeService;

// The orders of the try-out: each workspace's statuses ("Cửa hàng Phố Huế" has a workflow of its own) and
// about 60 orders of "Tiệm Bánh Lan" over six statuses and the last 40 days, with toppings, options, the
// three order types, payment codes, one payment QR and one order with the courier. The list honours its
// query (page, limit, status, sort, search, from) and status changes are kept for the run.
// The orders of the run by workspace id, in wire form; the order editor's and the courier's demo routes
// write into it too, so that what they create or change shows in the list.
struct DemoOrderBook {
    QMap<QString, QList<QJsonObject>> orders;
};

// Installs the try-out's order routes on the fake service and returns the book they keep.
class DemoOrders {
public:
    static constexpr int ownOrderCount = 60;

    static std::shared_ptr<DemoOrderBook> install(FakeService& service);

    DemoOrders() = delete;
};

} // namespace marovelle::fakes
