#include "desktopmicrophoneaccess.h"

#include "audioinputlist.h"
#include "builtplugin.h"

#include <QSettings>

namespace {

// The audio input plugin, loaded by the first check that lists the inputs; null when it cannot be loaded.
AudioInputList* audioInputs()
{
    static AudioInputList* const inputs =
        qobject_cast<AudioInputList*>(loadBuiltPlugin(QStringLiteral(MAROVELLE_AUDIO_INPUTS_PLUGIN)));
    return inputs;
}

} // namespace

DesktopMicrophoneAccess::Permission DesktopMicrophoneAccess::permission()
{
    if (!m_preferences.value(QLatin1StringView(allowedKey)).toBool())
        return Permission::Undetermined;
    // Without the plugin the inputs are unknown (its warning says why): the call page's own opening of the
    // microphone then decides, as it does for a sound server that lists an input and refuses it.
    AudioInputList* inputs = audioInputs();
    return inputs && !inputs->anyInput() ? Permission::Missing : Permission::Granted;
}

QCoro::Task<bool> DesktopMicrophoneAccess::request()
{
    m_preferences.setValue(QLatin1StringView(allowedKey), true);
    co_return permission() == Permission::Granted;
}
