/*
 * Runs a table of customers through the free functions in customerrow and checks the contact line,
 * the channel list and the avatar address they return. The same customer then goes into a
 * CustomerListModel, and the line and the channels are read back through its roles, so the
 * functions and the model have to agree.
 */
#include "customers/customerlistmodel.h"
#include "customers/customerrow.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;

namespace {

// The contacts share the id "k", so only channelType can tell them apart when duplicates are
// removed.
CustomerContact contact(std::optional<QString> channel, std::optional<QString> avatar = std::nullopt)
{
    CustomerContact c;
    c.id = u"k"_s;
    c.channelType = std::move(channel);
    c.avatar = std::move(avatar);
    return c;
}

} // namespace

TEST(CustomerRow, ContactLineChannelsAndAvatarAddress)
{
    // In the channels case the second facebook and the contact without a channel drop out, then
    // sorting comes before the cut to three: email, facebook, telegram, zalo_oa loses zalo_oa,
    // although it came first in the input.
    const struct {
        const char* what;
        std::optional<QString> phone, email, avatar;
        QList<CustomerContact> contacts;
        QString line;
        QStringList channels;
        std::optional<QString> address;
    } cases[] = {
        {"neither", std::nullopt, std::nullopt, std::nullopt, {}, u""_s, {}, std::nullopt},
        {"empty phone and an e-mail", u""_s, u"a@b.vn"_s, std::nullopt, {}, u"a@b.vn"_s, {}, std::nullopt},
        {"both", u"0901"_s, u"a@b.vn"_s, std::nullopt, {}, u"0901 · a@b.vn"_s, {}, std::nullopt},
        {"spaces stay", u"  "_s, std::nullopt, std::nullopt, {}, u"  "_s, {}, std::nullopt},
        {"channels unique, sorted, three", std::nullopt, std::nullopt, std::nullopt,
         {contact(u"zalo_oa"_s), contact(u"facebook"_s), contact(std::nullopt), contact(u"facebook"_s),
          contact(u"telegram"_s), contact(u"email"_s)},
         u""_s, {u"email"_s, u"facebook"_s, u"telegram"_s}, std::nullopt},
        {"own avatar, even empty", std::nullopt, std::nullopt, u""_s, {contact(u"x"_s, u"http://c/1.png"_s)}, u""_s,
         {u"x"_s}, u""_s},
        {"only the first contact's avatar", std::nullopt, std::nullopt, std::nullopt,
         {contact(u"x"_s), contact(u"y"_s, u"http://c/2.png"_s)}, u""_s, {u"x"_s, u"y"_s}, std::nullopt},
        {"the first contact's avatar", std::nullopt, std::nullopt, std::nullopt,
         {contact(u"x"_s, u"http://c/1.png"_s)}, u""_s, {u"x"_s}, u"http://c/1.png"_s},
    };
    CustomerListModel model;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Customer customer;
        customer.id = u"c"_s;
        customer.phone = c.phone;
        customer.email = c.email;
        customer.avatar = c.avatar;
        customer.contacts = c.contacts;
        EXPECT_EQ(customerrow::contactLine(customer), c.line);
        EXPECT_EQ(customerrow::channels(customer), c.channels);
        // Compared as an optional, so an avatar that is set but empty differs from none and keeps
        // the contact's picture out.
        EXPECT_EQ(customerrow::avatarAddress(customer), c.address);
        // What a list row binds to, announced when it changes.
        model.apply({customer});
        // Row 0 exists only once apply has run, so the index is taken after it.
        const QModelIndex index = model.index(0);
        EXPECT_EQ(model.data(index, CustomerListModel::ContactLineRole).toString(), c.line);
        EXPECT_EQ(model.data(index, CustomerListModel::ChannelsRole).toStringList(), c.channels);
    }
}
