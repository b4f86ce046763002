/*
 * Translates symbol names into icon file names through one constant table, which both functions
 * walk from the top. Different symbols may share a file, as "banknote" and "banknote.fill" both
 * give "cash", so a file name cannot be turned back into one symbol. The symbol names that
 * ChannelStyle uses for its badges have rows here; renaming such a row without changing that table
 * would leave the badge without a file name. Nothing is stored between calls, so they may come in
 * any order.
 */
#include "symbolicons.h"

#include <utility>

namespace marovelle {

namespace {

// Keep one entry a line in this exact form: app/CMakeLists.txt reads the file names from these lines.
constexpr std::pair<QStringView, QStringView> table[] = {
    {u"phone.fill", u"telephone-fill"},
    {u"paperplane.fill", u"send-fill"},
    {u"envelope.fill", u"envelope-fill"},
    {u"globe", u"globe"},
    {u"banknote.fill", u"cash"},
    {u"bubble.left.fill", u"chat-left-fill"},
    {u"photo.badge.exclamationmark", u"image-alt"},
    {u"xmark.circle.fill", u"x-circle-fill"},
    {u"pencil", u"pencil"},
    {u"phone.badge.waveform", u"telephone-inbound"},
    {u"printer", u"printer"},
    {u"bell.fill", u"bell-fill"},
    {u"checkmark", u"check-lg"},
    {u"person.2.badge.gearshape", u"person-gear"},
    {u"lock.shield", u"shield-lock"},
    {u"rectangle.portrait.and.arrow.right", u"box-arrow-right"},
    {u"trash", u"trash"},
    {u"photo.fill", u"image-fill"},
    {u"exclamationmark.circle.fill", u"exclamation-circle-fill"},
    {u"arrowshape.turn.up.left", u"reply"},
    {u"face.smiling", u"emoji-smile"},
    {u"doc.on.doc", u"files"},
    {u"phone", u"telephone"},
    {u"banknote", u"cash"},
    {u"doc", u"file-earmark"},
    {u"doc.fill", u"file-earmark-fill"},
    {u"photo", u"image"},
    {u"photo.on.rectangle", u"images"},
    {u"doc.on.clipboard", u"clipboard"},
    {u"at", u"at"},
    {u"arrowshape.turn.up.left.circle.fill", u"reply-fill"},
    {u"waveform", u"soundwave"},
    {u"play.rectangle", u"play-btn"},
    {u"exclamationmark.triangle.fill", u"exclamation-triangle-fill"},
    {u"apple.logo", u"apple"},
    {u"bubble.left.and.bubble.right.fill", u"chat-left-dots-fill"},
    {u"bubble.left.and.bubble.right", u"chat-left-dots"},
    {u"person.3.fill", u"people-fill"},
    {u"person.3", u"people"},
    {u"person.2.fill", u"person-vcard-fill"},
    {u"person.2", u"person-vcard"},
    {u"shippingbox.fill", u"box-seam-fill"},
    {u"shippingbox", u"box-seam"},
    {u"calendar", u"calendar"},
    {u"arrow.up.arrow.down", u"arrow-down-up"},
    {u"slider.horizontal.3", u"sliders"},
    {u"plus.circle.fill", u"plus-circle-fill"},
    {u"cart", u"cart"},
    {u"sparkles", u"stars"},
    {u"qrcode", u"qr-code"},
    {u"doc.text", u"file-earmark-text"},
    {u"ellipsis.circle", u"three-dots"},
    {u"square.and.pencil", u"pencil-square"},
    {u"arrow.up.circle.fill", u"arrow-up-circle-fill"},
    {u"chevron.up", u"chevron-up"},
    {u"largecircle.fill.circle", u"record-circle"},
    {u"circle", u"circle"},
    {u"person.crop.circle.fill", u"person-circle"},
    {u"person.crop.circle", u"person-circle"},
    {u"person.crop.circle.badge.checkmark", u"person-check-fill"},
    {u"sidebar.left", u"layout-sidebar"},
    {u"building.2", u"buildings"},
    {u"chevron.down", u"chevron-down"},
    {u"wifi.exclamationmark", u"wifi-off"},
    {u"lock", u"lock"},
    {u"bell.badge.fill", u"bell-fill"},
    {u"message.fill", u"chat-fill"},
    {u"hand.tap.fill", u"hand-index-thumb-fill"},
    {u"lock.fill", u"lock-fill"},
    {u"magnifyingglass", u"search"},
    {u"tag", u"tag"},
    {u"tag.fill", u"tag-fill"},
    {u"person.badge.plus", u"person-plus"},
    {u"checkmark.circle.fill", u"check-circle-fill"},
    {u"clock.fill", u"clock-fill"},
    {u"bell", u"bell"},
    {u"bell.slash", u"bell-slash"},
    {u"bell.badge", u"bell"},
    {u"paperplane", u"send"},
    {u"gearshape", u"gear"},
    {u"checkmark.bubble", u"chat-square-text"},
    {u"plus", u"plus-lg"},
    {u"chevron.right", u"chevron-right"},
    {u"location", u"geo-alt"},
    {u"xmark.circle", u"x-circle"},
    {u"arrow.clockwise", u"arrow-clockwise"},
    {u"arrow.triangle.2.circlepath", u"arrow-repeat"},
    {u"chevron.up.chevron.down", u"chevron-expand"},
    {u"exclamationmark.triangle", u"exclamation-triangle"},
    {u"exclamationmark.circle", u"exclamation-circle"},
    {u"person.crop.circle.badge.plus", u"person-plus-fill"},
    {u"chevron.left", u"chevron-left"},
    {u"play.circle.fill", u"play-circle-fill"},
    {u"pause.circle.fill", u"pause-circle-fill"},
    {u"phone.arrow.up.right", u"telephone-outbound"},
    {u"phone.arrow.down.left", u"telephone-inbound-fill"},
    {u"plus.circle", u"plus-circle"},
    {u"mappin.and.ellipse", u"geo-alt"},
    {u"checkmark.seal.fill", u"patch-check-fill"},
    {u"star", u"star"},
    {u"antenna.radiowaves.left.and.right", u"broadcast"},
    {u"mic.fill", u"mic-fill"},
    {u"mic.slash.fill", u"mic-mute-fill"},
    {u"speaker.wave.3.fill", u"volume-up-fill"},
    {u"phone.down.fill", u"telephone-x-fill"},
    {u"phone.down", u"telephone-x"},
    {u"phone.arrow.down.left.fill", u"telephone-inbound-fill"},
    {u"phone.badge.clock", u"hourglass-split"},
    {u"phone.connection.fill", u"telephone-forward-fill"},
    {u"phone.down.waves.left.and.right", u"telephone-minus-fill"},
    {u"gearshape.fill", u"gear-fill"},
    {u"bell.slash.fill", u"bell-slash-fill"},
    {u"person.fill", u"person-fill"},
    {u"info.circle", u"info-circle"},
};

} // namespace

// The whole name must match, with case and blanks counted: "phone" and "phone.fill" are separate
// rows, and "Phone.fill" has none. For example, "xmark.circle.fill" is found at the eighth row and
// gives "x-circle-fill". A ChannelStyle letter such as "f" is not a symbol and finds nothing, so
// check isSystemImage before passing a channel's icon here.
QString SymbolIcons::fileName(const QString& symbol)
{
    // The first match wins, so a symbol entered twice would always resolve to its upper row, while
    // symbols() would list it twice. A name without a row costs a pass over the full table.
    for (const auto& [name, file] : table) {
        // The views point at string literals; toString() copies the characters into a string that
        // the caller owns.
        if (name == symbol)
            return file.toString();
    }
    // No row has an empty file name, so an empty result can only mean that the symbol is unknown.
    // Test for it before building a path from the result.
    return {};
}

// Gives the names that fileName() can resolve, so passing each one back yields a file name.
QStringList SymbolIcons::symbols()
{
    // The list is built anew on each call; keep the result when it is needed repeatedly.
    QStringList names;
    for (const auto& entry : table)
        names.append(entry.first.toString());
    return names;
}

} // namespace marovelle
