#include "orderdetailstate.h"

#include "engine/engineservices.h"
#include "printing/receiptprinter.h"

OrderDetailState::OrderDetailState(QObject* parent) : OrderDetailController(parent) {}

OrderDetailState::~OrderDetailState() = default;

void OrderDetailState::componentComplete()
{
    const EngineServices* services = EngineServices::of(this);
    if (!services || !services->session)
        return;
    marovelle::ReceiptPrinter* printer = services->printer;
    if (!printer) {
        m_ownPrinter = std::make_unique<marovelle::NoReceiptPrinter>();
        printer = m_ownPrinter.get();
    }
    attach(*services->session, *printer, services->browser);
    start();
}
