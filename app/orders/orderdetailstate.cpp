/*
 * Hands the engine's services to the base controller before starting it; without a session it does
 * neither. m_ownPrinter owns the fallback printer, made only when the services have none.
 */
#include "orderdetailstate.h"

#include "printing/receiptprinter.h"
#include "session/session.h"

OrderDetailState::OrderDetailState(QObject* parent) : OrderDetailController(parent) {}

OrderDetailState::~OrderDetailState() = default;

void OrderDetailState::complete(EngineServices& services)
{
    if (!services.session)
        return;
    marovelle::ReceiptPrinter* printer = services.printer;
    if (!printer) {
        m_ownPrinter = std::make_unique<marovelle::NoReceiptPrinter>();
        printer = m_ownPrinter.get();
    }
    attach(*services.session, *printer, services.browser);
    start();
}
