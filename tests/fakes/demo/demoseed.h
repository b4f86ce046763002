#pragma once

#include <QString>

namespace marovelle::fakes {

class FakeIdentity;
class FakeService;

// The small data set of the try-out: one user with a password account, two workspaces (one she owns, one
// where she is a member with the conversation and order rights) and a few colleagues. The account is a
// test fake's, printed in the README; nothing of it ships in the app.
class DemoSeed {
public:
    static QString email() { return QStringLiteral("lan@tiembanh.vn"); }
    static QString password() { return QStringLiteral("marovelle-demo"); }
    static QString ownWorkspaceName() { return QStringLiteral("Tiệm Bánh Lan"); }

    static void install(FakeService& service, FakeIdentity& identity);

    DemoSeed() = delete;
};

} // namespace marovelle::fakes
