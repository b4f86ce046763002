/*
 * Prints a PBX account to a debug stream as name and value pairs, with "none" for an absent
 * optional field.
 */
#include "pbxcredentials.h"

#include <QDebug>

namespace marovelle {

namespace {
template<typename T>
void writeOptional(QDebug& debug, const std::optional<T>& value)
{
    if (value)
        debug << *value;
    else
        debug << "none";
}
} // namespace

QDebug operator<<(QDebug debug, const PbxCredentials& c)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "PbxCredentials(enabled: " << c.enabled << ", extension: ";
    writeOptional(debug, c.extension);
    debug << ", sipUser: ";
    writeOptional(debug, c.sipUser);
    // The test is on presence, not on the text, so a password that is present but empty prints as
    // redacted too.
    debug << ", password: " << (c.password ? "<redacted>" : "none") << ", domain: ";
    writeOptional(debug, c.domain);
    debug << ", wssUrl: ";
    writeOptional(debug, c.wssUrl);
    debug << ", stun: ";
    writeOptional(debug, c.stun);
    debug << ')';
    return debug;
}

} // namespace marovelle
