#pragma once

#include "fakeservice.h"

#include <QJsonValue>
#include <QString>
#include <QUrl>

namespace marovelle::fakes {

// Outside text as a hostile service, customer or colleague would write it: every text field of the
// service's replies that a screen shows (names of customers, contacts, members, groups, workspaces, labels,
// statuses, order options and their values, couriers, products, toppings, banks, accounts, channels,
// reminders; order numbers and payment codes; message bodies and their metadata; assistant answers and
// sources) carries a remote picture and bold markup around its own text. Shown as markup, the picture is
// fetched from `pictureUrl` (a listener of the test that counts what reaches it); shown as plain text, the
// tags read back literally.
// Ids, keys, kinds, dates, addresses of pictures and phone numbers stay as they are, so the data set
// still holds together.
class HostileText {
public:
    explicit HostileText(QUrl pictureUrl) : m_pictureUrl(std::move(pictureUrl)) {}

    // `text` as the hostile data set holds it. Wrapping twice changes nothing, so text the app sends back
    // (a rename, a new customer) comes back as it was sent.
    QString wrap(const QString& text) const;
    // A JSON reply body with its shown texts wrapped; a body that is not JSON stays as it is.
    QByteArray rewrite(const QByteArray& body) const;
    // Rewrites every later reply of the service under "/api/" (the identity service's stay as they are).
    void installOn(FakeService& service) const;

private:
    QJsonValue rewrite(const QJsonValue& value, const QString& key, const QString& parentKey) const;

    QUrl m_pictureUrl;
};

} // namespace marovelle::fakes
