// The ship sheet's view model over an in-memory shipping service whose replies the test releases: what a
// quote request sends, how replies and refusals change the state, the prefill, and work that outlives the
// sheet.

#include "api/apierror.h"
#include "fakes/reportcapture.h"
#include "heldshippingservice.h"
#include "orderdetail/shiporderviewmodel.h"
#include "testsupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;
using marovelle::testing::await;
using marovelle::testing::HeldShippingService;

namespace {

// The defaults give a full recipient; passing nullopt for both gives an order that has nothing to
// prefill.
OrderDetail order(std::optional<QString> name = u"Chị Lan"_s, std::optional<QString> phone = u"0901234567"_s)
{
    OrderDetail o;
    o.id = u"o1"_s;
    o.customerName = std::move(name);
    o.customerPhone = std::move(phone);
    return o;
}

const QList<ShippingOption> twoChannels{{u"s1"_s, u"ahamove"_s, u"Ahamove"_s}, {u"s2"_s, u"grab"_s, u"Grab"_s}};

// The first quote is the dearest, 32000 against 28000 and 25000, so a test that finds q1 picked
// shows that the choice goes by position, not price. The second leaves two fields empty.
ShippingQuoteResult threeQuotes()
{
    return {u"Ahamove"_s,
            {{u"q1"_s, u"Ahamove"_s, u"Siêu tốc"_s, 32000, u"30 phút"_s},
             {u"q2"_s, u"Grab"_s, {}, 28000, {}},
             {u"q3"_s, u"Lalamove"_s, u"Tiết kiệm"_s, 25000, u"2 giờ"_s}}};
}

TEST(ShipOrderViewModel, StartsFromTheOrderAndTheChannels)
{
    HeldShippingService service;
    ShipOrderViewModel model(order(), service, twoChannels, u"12 Lê Lợi"_s);
    EXPECT_EQ(model.address(), u"12 Lê Lợi"_s);
    EXPECT_EQ(model.name(), u"Chị Lan"_s);
    EXPECT_EQ(model.phone(), u"0901234567"_s);
    // The first channel is chosen from the start.
    EXPECT_EQ(model.optionId(), u"s1"_s);
    EXPECT_TRUE(model.canQuote());
    // Booking needs a picked quote, and none has been requested yet.
    EXPECT_FALSE(model.canShip());

    // The opposite start: no recipient, no channels and no suggested address. The missing name
    // becomes an empty string, while the missing channel stays nullopt.
    ShipOrderViewModel bare(order(std::nullopt, std::nullopt), service, {});
    EXPECT_EQ(bare.name(), QString());
    EXPECT_EQ(bare.optionId(), std::nullopt);
    EXPECT_FALSE(bare.canQuote());
    bare.setAddress(u" \n "_s);
    EXPECT_FALSE(bare.canQuote()) << "spaces and line breaks are no address";
}

// Each row types an address, a recipient and a weight, then compares them with what reaches the
// service. The first request is held open, so the busy state and the refusal of a second request
// can be checked in the same pass.
TEST(ShipOrderViewModel, QuoteRequestRows)
{
    const struct {
        const char* name;
        QString address;
        QString recipient;
        // The weight as typed, kept as text until the request is built.
        QString weight;
        QString sentAddress;
        // An empty name is left out of the request, but a single space is sent as it is; of the
        // two texts, just the address is trimmed.
        std::optional<QString> sentName;
        // "1,5" is sent as 1.5 and "2" as 2.0. Text that is not a finite number above zero, or
        // that has a leading space or a unit, sends no weight, and the request still goes out.
        std::optional<double> sentWeight;
    } cases[] = {
        {"decimal comma", u"  12 Lê Lợi \n"_s, u"Chị Lan"_s, u"1,5"_s, u"12 Lê Lợi"_s, u"Chị Lan"_s, 1.5},
        {"a whole number", u"12 Lê Lợi"_s, u" "_s, u"2"_s, u"12 Lê Lợi"_s, u" "_s, 2.0},
        {"zero", u"x"_s, QString(), u"0"_s, u"x"_s, std::nullopt, std::nullopt},
        {"negative", u"x"_s, QString(), u"-1"_s, u"x"_s, std::nullopt, std::nullopt},
        {"a leading space", u"x"_s, QString(), u" 1"_s, u"x"_s, std::nullopt, std::nullopt},
        {"a unit", u"x"_s, QString(), u"1 kg"_s, u"x"_s, std::nullopt, std::nullopt},
        {"infinity", u"x"_s, QString(), u"inf"_s, u"x"_s, std::nullopt, std::nullopt},
        {"empty", u"x"_s, QString(), QString(), u"x"_s, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeldShippingService service;
        ShipOrderViewModel model(order(), service, {});
        model.setAddress(c.address);
        model.setName(c.recipient);
        model.setWeight(c.weight);
        // Runs until it waits for the held reply, so the request is already recorded when the call
        // returns.
        auto task = model.loadQuotes();
        ASSERT_EQ(service.quoteCalls.size(), 1);
        EXPECT_TRUE(model.isBusy());
        // The address is still filled in; it is the running request that blocks another one.
        EXPECT_FALSE(model.canQuote());
        const auto& call = *service.quoteCalls[0];
        EXPECT_EQ(call.orderId, u"o1"_s);
        // The model was given no channels, so no channel is named in the request.
        EXPECT_EQ(call.optionId, std::nullopt);
        EXPECT_EQ(call.address, c.sentAddress);
        EXPECT_EQ(call.name, c.sentName);
        EXPECT_EQ(call.weightKg, c.sentWeight);
        // This call must finish by itself, since no reply has been released yet.
        await(model.loadQuotes());
        EXPECT_EQ(service.quoteCalls.size(), 1) << "no second request while one runs";
        service.quoteCalls[0]->reply.release(threeQuotes());
        await(std::move(task));
        EXPECT_FALSE(model.isBusy());
    }
}

// One model goes through an empty reply, a full one and a failure in turn, so the call indexes run
// on from 0 to 2 and each step starts from the state the last one left.
TEST(ShipOrderViewModel, QuoteRepliesAndFailures)
{
    HeldShippingService service;
    ShipOrderViewModel model(order(), service, twoChannels, u"12 Lê Lợi"_s);
    QSignalSpy quotesChanged(&model, &ShipOrderViewModel::quotesChanged);

    auto empty = model.loadQuotes();
    EXPECT_EQ(service.quoteCalls[0]->optionId, u"s1"_s);
    service.quoteCalls[0]->reply.release({std::nullopt, {}});
    await(std::move(empty));
    EXPECT_FALSE(model.hasQuotes());
    EXPECT_EQ(model.pickedId(), std::nullopt);
    // An empty reply is a successful request, yet it is shown through the same message as a
    // failure.
    EXPECT_EQ(model.errorMessage(), u"Không có đơn vị giao hàng nào báo giá cho địa chỉ này."_s);

    auto three = model.loadQuotes();
    EXPECT_EQ(model.errorMessage(), std::nullopt) << "cleared when a request starts";
    service.quoteCalls[1]->reply.release(threeQuotes());
    await(std::move(three));
    EXPECT_EQ(model.quotes().size(), 3);
    // The first quote is picked without a choice by the user, which is what makes booking possible
    // right away.
    EXPECT_EQ(model.pickedId(), u"q1"_s);
    EXPECT_EQ(model.providerName(), u"Ahamove"_s);
    EXPECT_TRUE(model.canShip());
    // Two requests have finished by now, but just the second changed the quotes: going from none
    // to none emits nothing.
    EXPECT_EQ(quotesChanged.size(), 1);

    model.resetQuotes();
    auto failing = model.loadQuotes();
    service.quoteCalls[2]->reply.fail(std::make_exception_ptr(APIError(502, u"Đơn vị giao hàng không phản hồi"_s)));
    await(std::move(failing));
    // The service's own message is shown unchanged.
    EXPECT_EQ(model.errorMessage(), u"Đơn vị giao hàng không phản hồi"_s);
    model.resetQuotes();
    EXPECT_EQ(model.errorMessage(), std::nullopt);
    // The name came from the second reply and has outlasted two resets and a failed request.
    EXPECT_EQ(model.providerName(), u"Ahamove"_s) << "the provider survives a reset";
    EXPECT_EQ(model.address(), u"12 Lê Lợi"_s);
}

// A refusal drops the quotes when its status is 409 and its text speaks of "15 phút" or "hiệu
// lực". Either sign alone is not enough: 409 with another text keeps them, and so does 400 with
// "hiệu lực".
TEST(ShipOrderViewModel, BookingRefusals)
{
    const struct {
        const char* name;
        APIError error;
        bool quotesKept;
    } cases[] = {
        {"409 with 15 phút", APIError(409, u"Báo giá chỉ giữ 15 phút, vui lòng lấy lại giá"_s), false},
        {"409 with hiệu lực", APIError(409, u"Báo giá đã hết hiệu lực"_s), false},
        {"409 with another text", APIError(409, u"Đơn đã được giao"_s), true},
        {"400 with hiệu lực", APIError(400, u"Báo giá không còn hiệu lực"_s), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeldShippingService service;
        ShipOrderViewModel model(order(), service, {}, u"12 Lê Lợi"_s);
        QSignalSpy shipped(&model, &ShipOrderViewModel::shipped);
        auto quotes = model.loadQuotes();
        service.quoteCalls[0]->reply.release(threeQuotes());
        await(std::move(quotes));
        // Differs from the automatic pick q1, so a kept q2 shows that the user's choice survived
        // and was not made anew.
        model.setPickedId(u"q2"_s);
        auto booking = model.ship();
        EXPECT_EQ(service.shipCalls[0]->quoteId, u"q2"_s);
        // The first booking is still held, so this one must return empty without waiting for a
        // reply.
        EXPECT_FALSE(await(model.ship()).has_value()) << "no second booking while one runs";
        service.shipCalls[0]->reply.fail(std::make_exception_ptr(c.error));
        EXPECT_FALSE(await(std::move(booking)).has_value());
        EXPECT_EQ(model.errorMessage(), c.error.message());
        EXPECT_EQ(model.hasQuotes(), c.quotesKept);
        // The pick goes together with the quotes; a pick left behind would name a quote that is no
        // longer listed.
        EXPECT_EQ(model.pickedId(), c.quotesKept ? std::optional(u"q2"_s) : std::nullopt);
        EXPECT_FALSE(model.isBusy());
        EXPECT_EQ(shipped.size(), 0);
    }
}

// A refused quote request or booking used to be shown only: each is now reported once as well.
TEST(ShipOrderViewModel, EveryFailureIsReportedOnceAndShown)
{
    // The booking row has to load quotes successfully first, since nothing can be booked without a
    // pick.
    const struct {
        const char* operation;
        QString where;
    } cases[] = {
        {"loadQuotes", u"ShipOrderViewModel.loadQuotes"_s},
        {"ship", u"ShipOrderViewModel.ship"_s},
    };
    const APIError refusal(502, u"Đơn vị giao hàng không phản hồi"_s);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        HeldShippingService service;
        ShipOrderViewModel model(order(), service, {}, u"12 Lê Lợi"_s);
        auto quotes = model.loadQuotes();
        // Opened before any reply is released, and anew for each row, so the count below covers
        // this row's failure alone.
        fakes::ReportCapture reports;
        // Wrapped in a string to compare the text; two plain char pointers would compare
        // addresses.
        if (std::string(c.operation) == "loadQuotes") {
            service.quoteCalls[0]->reply.fail(std::make_exception_ptr(refusal));
            await(std::move(quotes));
        } else {
            service.quoteCalls[0]->reply.release(threeQuotes());
            await(std::move(quotes));
            auto booking = model.ship();
            service.shipCalls[0]->reply.fail(std::make_exception_ptr(refusal));
            EXPECT_FALSE(await(std::move(booking)).has_value());
        }
        // Stops the test when the count is wrong, because the next line reads entry 0.
        ASSERT_EQ(reports.entries().size(), 1);
        EXPECT_EQ(reports.entries()[0].extras.value(u"where"_s), c.where);
        EXPECT_EQ(model.errorMessage(), refusal.message());
        EXPECT_FALSE(model.isBusy());
    }
}

// Uses the start methods, which give the caller no task to await. The test therefore follows the
// work through the model's signals, and the booked order arrives as the argument of shipped.
TEST(ShipOrderViewModel, BookingOutlivesItsSheet)
{
    HeldShippingService service;
    ShipOrderViewModel model(order(), service, {}, u"12 Lê Lợi"_s);
    QSignalSpy shipped(&model, &ShipOrderViewModel::shipped);
    EXPECT_FALSE(await(model.ship()).has_value());
    EXPECT_TRUE(service.shipCalls.isEmpty()) << "nothing picked, nothing sent";

    // Set up before the loading starts, so that no change is missed.
    QSignalSpy canShip(&model, &ShipOrderViewModel::canShipChanged);
    model.startLoadQuotes();
    ASSERT_EQ(service.quoteCalls.size(), 1);
    service.quoteCalls[0]->reply.release(threeQuotes());
    // The change may already have happened when the reply was released. Waiting for a signal that
    // has been emitted would time out, so the state is checked first; the same goes for shipped
    // below.
    if (!model.canShip()) {
        ASSERT_TRUE(canShip.wait());
    }
    model.startShip();
    ASSERT_EQ(service.shipCalls.size(), 1);
    OrderDetail booked = order();
    // Makes the booked order differ from the one the model was built with, so the comparison at
    // the end can tell the service's reply from the original.
    booked.shipping = ShippingInfo{};
    service.shipCalls[0]->reply.release(booked);
    if (shipped.isEmpty()) {
        ASSERT_TRUE(shipped.wait());
    }
    EXPECT_EQ(shipped.size(), 1);
    // First emission, first argument.
    EXPECT_EQ(shipped[0][0].value<OrderDetail>(), booked);
}

// The loader runs only when there is no suggested address, and what it brings fills the field only
// if the user has not typed meanwhile. The last part stops the prefill before the loader has
// answered.
TEST(ShipOrderViewModel, PrefillRows)
{
    const struct {
        const char* name;
        std::optional<QString> suggested;
        bool withLoader;
        std::optional<QString> loaded;
        // Typed after the prefill has started and before the loader answers; empty means that
        // nothing is typed.
        QString typedMeanwhile;
        int loads;
        // A loaded address is put in untrimmed: " 5 Hàng Bài " keeps its spaces here, and trimming
        // is left to the quote request.
        QString address;
    } cases[] = {
        {"a suggested address never loads", u"Gợi ý"_s, true, u"Tải về"_s, {}, 0, u"Gợi ý"_s},
        {"no loader", std::nullopt, false, {}, {}, 0, QString()},
        {"loaded", std::nullopt, true, u" 5 Hàng Bài "_s, {}, 1, u" 5 Hàng Bài "_s},
        {"an empty load", std::nullopt, true, u""_s, {}, 1, QString()},
        {"typed while loading wins", std::nullopt, true, u"Tải về"_s, u"Tự gõ"_s, 1, u"Tự gõ"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeldShippingService service;
        int loads = 0;
        marovelle::testing::HeldReply<std::optional<QString>> held;
        // Stays an empty function in the row without a loader, where the prefill must end without
        // calling it.
        ShipOrderViewModel::AddressLoader loader;
        if (c.withLoader) {
            loader = [&]() -> QCoro::Task<std::optional<QString>> {
                ++loads;
                // The loader counts its call first and then waits, which leaves room for typing
                // before the address arrives.
                co_return co_await held.wait();
            };
        }
        ShipOrderViewModel model(order(), service, {}, c.suggested, loader);
        auto task = model.prefillAddress();
        if (!c.typedMeanwhile.isEmpty())
            model.setAddress(c.typedMeanwhile);
        // Released in every row, also where the loader never ran and nobody waits for it.
        held.release(c.loaded);
        await(std::move(task));
        EXPECT_EQ(loads, c.loads);
        EXPECT_EQ(model.address(), c.address);
    }

    // The sheet went away before the loader answered: its prefill is over and fills nothing.
    HeldShippingService service;
    marovelle::testing::HeldReply<std::optional<QString>> held;
    // Tells the test that the loader's coroutine is over; the model's address alone could not, as
    // it is expected to stay empty.
    bool ended = false;
    ShipOrderViewModel model(order(), service, {}, std::nullopt, [&]() -> QCoro::Task<std::optional<QString>> {
        // The guard fires however the coroutine ends, by returning or by being destroyed while it
        // waits.
        const auto end = qScopeGuard([&] { ended = true; });
        co_return co_await held.wait();
    });
    model.startPrefill();
    // Comes before the release, so the address becomes available to a prefill that has already
    // been stopped.
    model.stopPrefill();
    held.release(u"5 Hàng Bài"_s);
    // Without this wait the check below could pass merely because the loader had not finished yet.
    EXPECT_TRUE(marovelle::testing::spinUntil([&] { return ended; }));
    EXPECT_EQ(model.address(), QString());
}

} // namespace
