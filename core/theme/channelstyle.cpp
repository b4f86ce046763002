/*
 * Finds the badge style of a channel key in two steps: the key list gives a Style, and the Style
 * is the row number in the style table. Several keys can therefore share one row. The result is a
 * copy, so callers cannot alter the table.
 */
#include "channelstyle.h"

#include "theme.h"

#include <array>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace marovelle {

namespace {

// The order must match the rows of the table in styles(). StyleCount stays last because it sizes
// that array; a row left out would compile as a default style without a valid colour.
enum Style { Zalo, Facebook, WhatsApp, Telegram, Viber, Email, WebChat, BankNotice, StyleCount };

const std::array<ChannelStyle, StyleCount>& styles()
{
    static const std::array<ChannelStyle, StyleCount> table = {{
        {QColor::fromRgbF(0.0f, 0.41f, 1.0f), u"Z"_s, false},
        {QColor::fromRgbF(0.09f, 0.47f, 0.95f), u"f"_s, false},
        {QColor::fromRgbF(0.15f, 0.83f, 0.40f), u"phone.fill"_s, true},
        {QColor::fromRgbF(0.16f, 0.67f, 0.89f), u"paperplane.fill"_s, true},
        {QColor::fromRgbF(0.45f, 0.31f, 0.70f), u"phone.fill"_s, true},
        {Theme::named(Theme::Named::Gray), u"envelope.fill"_s, true},
        {Theme::named(Theme::Named::Teal), u"globe"_s, true},
        {Theme::named(Theme::Named::Orange), u"banknote.fill"_s, true},
    }};
    return table;
}

// The service's channel keys; the display labels are a separate table with its own fallback.
constexpr std::pair<QStringView, Style> keys[] = {
    {u"zalo_personal", Zalo},
    {u"zalo_personal_qr", Zalo},
    {u"zalo_oa", Zalo},
    {u"zalobot", Zalo},
    {u"facebook", Facebook},
    {u"whatsapp", WhatsApp},
    {u"whatsapp_personal", WhatsApp},
    {u"whatsapp_personal_qr", WhatsApp},
    {u"telegram", Telegram},
    {u"viber", Viber},
    {u"email", Email},
    {u"webchat", WebChat},
    {u"casso", BankNotice},
    {u"sepay", BankNotice},
};

} // namespace

ChannelStyle ChannelStyle::of(const QString& type)
{
    // "sepay" gives BankNotice, which is 7, the orange banknote row.
    for (const auto& [key, style] : keys) {
        if (key == type)
            return styles()[style];
    }
    return {Theme::named(Theme::Named::Gray), u"bubble.left.fill"_s, true};
}

} // namespace marovelle
