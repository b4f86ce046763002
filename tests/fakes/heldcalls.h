#pragma once

#include "foundation/cancellation.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <any>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace marovelle::fakes {

// What an in-memory service of the view-model tests does with each call: records it, then holds it until the
// test answers it (answer()/fail() by the call's index), in whatever order the test chooses. That is how a test
// puts a refresh between a send and its reply, or lets the second of two reloads finish first. A call whose
// work was cancelled ends at once and is marked so. A responder, when set, sees each call as it is recorded and
// may answer it at once.
//
// `Self` is the service (the responder is handed it); `Call` its record of one call, with an `operation`
// naming the service's function.
template <typename Self, typename Call> class HeldCalls {
public:
    const QList<Call>& calls() const { return m_calls; }
    // The index of the n-th call (from 0) of an operation, or -1.
    int indexOf(const QString& operation, int nth = 0) const
    {
        for (int i = 0; i < m_calls.size(); ++i) {
            if (m_calls[i].operation == operation && nth-- == 0)
                return i;
        }
        return -1;
    }
    int count(const QString& operation) const
    {
        return int(std::count_if(m_calls.cbegin(), m_calls.cend(),
                                 [&](const Call& c) { return c.operation == operation; }));
    }
    QStringList operations() const
    {
        QStringList names;
        for (const Call& call : m_calls)
            names.append(call.operation);
        return names;
    }
    bool isAnswered(int index) const { return m_slots.at(index)->answered; }
    // Whether the call ended because its work was cancelled.
    bool wasCancelled(int index) const { return m_slots.at(index)->cancelled; }

    template <typename T> void answer(int index, T value) { settle(index, std::any(std::move(value)), nullptr); }
    void answer(int index) { settle(index, std::any(), nullptr); }
    template <typename E> void fail(int index, E error)
    {
        settle(index, std::any(), std::make_exception_ptr(std::move(error)));
    }

    // Called with each new call's index right after it is recorded.
    std::function<void(Self&, int index)> responder;

protected:
    // Records the call and waits for its answer.
    QCoro::Task<std::any> wait(Call call)
    {
        const auto slot = std::make_shared<Slot>();
        m_calls.append(std::move(call));
        m_slots.append(slot);
        if (responder)
            responder(static_cast<Self&>(*this), int(m_calls.size() - 1));
        if (!slot->answered) {
            Suspension answered([slot](Suspension::Completion done) { slot->resume = std::move(done); },
                                [slot] { slot->cancelled = true; });
            co_await answered;
        }
        if (slot->error)
            std::rethrow_exception(slot->error);
        co_return std::any(slot->value);
    }
    template <typename T> QCoro::Task<T> ask(Call call)
    {
        auto waiting = wait(std::move(call));
        const std::any value = co_await std::move(waiting);
        co_return std::any_cast<T>(value);
    }
    // The upload both chats' services offer (chat/chatuploader.h), recorded alike: an "uploadImage" call with
    // the bytes, the names and the progress handler, answered with an UploadResult.
    template <typename Result, typename Progress>
    QCoro::Task<Result> askUpload(QByteArray data, QString filename, QString mimeType, Progress progress)
    {
        Call call;
        call.operation = QStringLiteral("uploadImage");
        call.data = std::move(data);
        call.filename = std::move(filename);
        call.mimeType = std::move(mimeType);
        call.progress = std::move(progress);
        return ask<Result>(std::move(call));
    }

private:
    struct Slot {
        bool answered = false;
        bool cancelled = false;
        std::any value;
        std::exception_ptr error;
        Suspension::Completion resume;
    };

    // Answering a call whose work was cancelled meanwhile is fine: nothing waits for it any more.
    void settle(int index, std::any value, std::exception_ptr error)
    {
        const std::shared_ptr<Slot> slot = m_slots.at(index);
        Q_ASSERT(!slot->answered);
        slot->answered = true;
        slot->value = std::move(value);
        slot->error = std::move(error);
        if (slot->resume)
            std::exchange(slot->resume, nullptr)();
    }

    QList<Call> m_calls;
    QList<std::shared_ptr<Slot>> m_slots;
};

} // namespace marovelle::fakes
