#pragma once

#include <QString>

#include <typeinfo>

namespace marovelle {

// The name of a type as reports show it: no namespaces, lists as Array<...>, text as String
// (Paged<Message>, Array<MemberInfo>, LoginResponse).
QString readableTypeName(const std::type_info& type);

template<typename T>
QString readableTypeName()
{
    return readableTypeName(typeid(T));
}

} // namespace marovelle
