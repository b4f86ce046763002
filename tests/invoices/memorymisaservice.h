#pragma once

// A MISA service in memory: fixed channels and catalogue, scripted lookups and invoices, every call
// recorded, lookups and invoices held at their gates until the test lets them through.

#include "fakes/callgate.h"
#include "invoices/misaservice.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace marovelle::testing {

class MemoryMisaService final : public MisaService {
public:
    QList<MisaChannel> channels{{u"ch-1"_s, u"MISA Tiệm Bánh"_s}};
    QList<MisaItem> items;
    std::function<TaxLookup(const QString& code)> lookupReply = [](const QString&) { return TaxLookup{}; };
    std::function<InvoiceResult(const CreateInvoiceRequest&)> invoiceReply = [](const CreateInvoiceRequest&) {
        return InvoiceResult{};
    };
    std::function<void()> failChannels; // throws to fail the channel list

    QStringList itemCalls;                   // channel ids
    QList<QPair<QString, QString>> lookups;  // channel id, tax code
    QList<CreateInvoiceRequest> invoices;
    fakes::CallGate lookupGate;
    fakes::CallGate invoiceGate;

    QCoro::Task<QList<MisaChannel>> misaChannels() override
    {
        if (failChannels)
            failChannels();
        co_return QList<MisaChannel>(channels);
    }

    QCoro::Task<QList<MisaItem>> misaItems(QString channelId) override
    {
        itemCalls.append(channelId);
        co_return QList<MisaItem>(items);
    }

    QCoro::Task<TaxLookup> misaLookup(QString channelId, QString taxCode) override
    {
        lookups.append({channelId, taxCode});
        co_await lookupGate.pass();
        co_return lookupReply(taxCode);
    }

    QCoro::Task<InvoiceResult> createInvoice(QString, CreateInvoiceRequest request) override
    {
        invoices.append(request);
        co_await invoiceGate.pass();
        co_return invoiceReply(request);
    }
};

} // namespace marovelle::testing
