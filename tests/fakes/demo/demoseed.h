#pragma once

#include <QString>

#include <memory>

namespace marovelle::fakes {

class FakeIdentity;
class FakeService;
class DemoChatStore;

// The small data set of the try-out: one user with a password account, two workspaces (one she owns, one
// where she is a member with the conversation and order rights) and a few colleagues. The account is a
// test fake's, printed in the README; nothing of it ships in the app.
class DemoSeed {
public:
    static QString email() { return QStringLiteral("lan@tiembanh.vn"); }
    static QString password() { return QStringLiteral("marovelle-demo"); }
    static QString ownWorkspaceName() { return QStringLiteral("Tiệm Bánh Lan"); }

    // Installs the data set; the conversation store comes back for the demo customer to write into.
    static std::shared_ptr<DemoChatStore> install(FakeService& service, FakeIdentity& identity);
    // The service's part of it alone, for a harness that signs in with an account of its own.
    static std::shared_ptr<DemoChatStore> installService(FakeService& service);

    DemoSeed() = delete;
};

} // namespace marovelle::fakes
