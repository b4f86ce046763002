#pragma once

#include "orderdetail/orderdetailcontroller.h"

#include "engine/engineparserstatus.h"

#include <QQmlEngine>

#include <memory>

namespace marovelle {
class NoReceiptPrinter;
}

// The order detail's state as the screen makes it: once its properties are set it takes the session, the
// receipt printer and the browser from the engine's services (an engine without a printer prints through a
// store without printers of its own) and starts the load.
class OrderDetailState : public marovelle::OrderDetailController, public TakesEngineServices<OrderDetailState> {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_NAMED_ELEMENT(OrderDetailController)

public:
    explicit OrderDetailState(QObject* parent = nullptr);
    ~OrderDetailState() override;

    void complete(EngineServices& services);

private:
    std::unique_ptr<marovelle::NoReceiptPrinter> m_ownPrinter;
};
