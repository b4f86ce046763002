/*
 * Replaces the network behind PaymentQRService so a view model can be driven step by step. Each
 * override runs the function a test assigned, and a throw from it reaches whoever awaits the task.
 * The accounts list is the state that calls change: setting a default or deleting rewrites it, and
 * the next bankAccounts() returns the outcome. Order loads are recorded before their gate and
 * messages after theirs, so a held load already shows its customer while a held message does not
 * yet count as sent.
 */
#pragma once

// A payment QR service in memory: scripted replies (a script may throw), every call recorded, order loads
// and messages held at their gates until the test lets them through.

#include "fakes/callgate.h"
#include "paymentqr/paymentqrservice.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace marovelle::testing {

class MemoryPaymentQRService final : public PaymentQRService {
public:
    struct SentMessage {
        QString conversationId;
        QString content;
        QString type;
        std::optional<QString> mediaUrl;
    };

    std::function<QList<Bank>()> banksReply = [] { return QList<Bank>{{u"970436"_s, u"VCB"_s, u"Vietcombank"_s}}; };
    QList<BankAccountInfo> accounts;
    std::function<void()> failAccounts;
    std::function<void(const QString&)> failAccountChange;
    // Has no default: calling it empty throws std::bad_function_call, so a test must set it before
    // generateQR().
    std::function<GeneratedQR(const GenerateQRRequest&)> generateReply;
    std::function<QList<OrderDetail>(const std::optional<QString>&)> ordersReply =
        [](const std::optional<QString>&) { return QList<OrderDetail>{}; };
    std::function<void(const SentMessage&)> failMessage; // throws to fail one message

    int accountLoads = 0;
    QStringList defaults;
    QStringList deletions;
    QList<GenerateQRRequest> generations;
    QList<std::optional<QString>> orderLoads;
    QList<SentMessage> messages; // the ones that went out
    fakes::CallGate ordersGate;
    fakes::CallGate messageGate;

    QCoro::Task<QList<Bank>> banks() override { co_return banksReply(); }

    QCoro::Task<QList<BankAccountInfo>> bankAccounts() override
    {
        // Counted before the script may throw, so failed loads count too.
        ++accountLoads;
        if (failAccounts)
            failAccounts();
        co_return QList<BankAccountInfo>(accounts);
    }

    QCoro::Task<> setDefaultBankAccount(QString id) override
    {
        // A refusal throws before anything is recorded, leaving defaults and accounts as they
        // were.
        if (failAccountChange)
            failAccountChange(id);
        defaults.append(id);
        // One pass marks the match and clears the others; an unknown id leaves no default.
        for (auto& account : accounts)
            account.isDefault = account.id == id;
        co_return;
    }

    QCoro::Task<> deleteBankAccount(QString id) override
    {
        if (failAccountChange)
            failAccountChange(id);
        deletions.append(id);
        accounts.removeIf([&id](const BankAccountInfo& account) { return account.id == id; });
        co_return;
    }

    QCoro::Task<GeneratedQR> generateQR(GenerateQRRequest request) override
    {
        generations.append(request);
        co_return generateReply(request);
    }

    QCoro::Task<QList<OrderDetail>> payableOrders(std::optional<QString> customerId) override
    {
        orderLoads.append(customerId);
        co_await ordersGate.pass();
        // The script is looked up after the gate, so one swapped in while a load is held answers
        // that load.
        co_return ordersReply(customerId);
    }

    QCoro::Task<Message> sendMessage(QString conversationId, QString content, QString type,
                                     std::optional<QString> mediaUrl) override
    {
        SentMessage sent{conversationId, content, type, mediaUrl};
        co_await messageGate.pass();
        if (failMessage)
            failMessage(sent);
        messages.append(sent);
        co_return Message{};
    }
};

} // namespace marovelle::testing
