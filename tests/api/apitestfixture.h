#pragma once

#include "api/apiclient.h"
#include "fakes/fakeservice.h"
#include "testsupport.h"

#include <QNetworkAccessManager>
#include <QTest>

#include <gtest/gtest.h>

namespace marovelle::testing {

// A token provider that answers from a script: a fixed token, a refreshed one, or errors.
class ScriptedTokens : public AuthTokenProvider {
public:
    std::optional<QString> token = QStringLiteral("token-1");
    std::optional<QString> refreshedToken = QStringLiteral("token-2");
    std::function<void(bool forceRefresh)> fail; // throws to make the provider fail
    QList<bool> asks;                            // the forceRefresh flag of every ask

    QCoro::Task<std::optional<QString>> idToken() override { co_return co_await idToken(false); }
    QCoro::Task<std::optional<QString>> idToken(bool forceRefresh) override
    {
        asks.append(forceRefresh);
        if (fail)
            fail(forceRefresh);
        // A copy: QCoro 0.8 moves from a non-const lvalue given to co_return, which would empty the script.
        co_return std::optional<QString>(forceRefresh ? refreshedToken : token);
    }
};

// An API client talking to a fresh fake service on loopback.
class ApiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(service.start());
        client = std::make_unique<APIClient>(service.baseUrl(), tokens, network);
    }

    fakes::FakeService service;
    QNetworkAccessManager network;
    std::shared_ptr<ScriptedTokens> tokens = std::make_shared<ScriptedTokens>();
    std::unique_ptr<APIClient> client;
};

} // namespace marovelle::testing
