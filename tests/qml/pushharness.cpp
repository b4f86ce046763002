/*
 * Puts a real push coordinator into the engine's services on construction, then lets a test read
 * and clear the postponement that the coordinator keeps in its preferences.
 */
#include "pushharness.h"

#include "engine/engineservices.h"

using namespace Qt::StringLiterals;
using marovelle::PlatformPushCoordinator;

PushHarness::PushHarness(QQmlEngine* engine)
    : m_preferences(m_folder.filePath(u"prefs.ini"_s), QSettings::IniFormat), m_push(m_platform, m_preferences, m_clock)
{
    EngineServices::of(engine).push = &m_push;
}

PushHarness::~PushHarness() = default;

qint64 PushHarness::snoozeSecondsFromNow() const
{
    const QVariant stored = m_preferences.value(PlatformPushCoordinator::primerSnoozeKey());
    // A missing key gives an invalid QVariant, so it ends here too.
    if (stored.typeId() != QMetaType::QDateTime)
        return -1;
    // Negative once the postponement has passed: -60 a minute after it.
    return m_clock.now().secsTo(stored.toDateTime());
}

void PushHarness::reset()
{
    m_preferences.remove(PlatformPushCoordinator::primerSnoozeKey());
    m_platform.requests = 0;
}
