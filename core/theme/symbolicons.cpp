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
};

} // namespace

QString SymbolIcons::fileName(const QString& symbol)
{
    for (const auto& [name, file] : table) {
        if (name == symbol)
            return file.toString();
    }
    return {};
}

QStringList SymbolIcons::symbols()
{
    QStringList names;
    for (const auto& entry : table)
        names.append(entry.first.toString());
    return names;
}

} // namespace marovelle
