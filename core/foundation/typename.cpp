/*
 * Demangles a type's name through the C++ ABI, then shortens it by text replacement.
 */
#include "typename.h"

#include <QRegularExpression>

#include <cxxabi.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace marovelle {

QString readableTypeName(const std::type_info& type)
{
    int status = 0;
    // The demangler allocates with malloc, hence std::free; when it fails, the raw mangled name is
    // used instead.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    QString name = QString::fromLatin1(status == 0 && demangled ? demangled.get() : type.name());

    static const QRegularExpression qualifier(u"\\b[A-Za-z_][A-Za-z0-9_]*::"_s);
    name.remove(u"(anonymous namespace)::"_s);
    name.remove(qualifier);
    name.replace(u"QList<"_s, u"Array<"_s);
    name.replace(u"QString"_s, u"String"_s);
    // Must run before the spaces are removed, or "long long" would no longer match: QList<long
    // long> becomes Array<Int>.
    name.replace(u"long long"_s, u"Int"_s);
    name.replace(u"double"_s, u"Double"_s);
    name.remove(u' ');
    return name;
}

} // namespace marovelle
