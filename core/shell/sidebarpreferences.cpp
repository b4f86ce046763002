/*
 * Reads and writes the flag straight through QSettings and holds no copy of it, so collapsed()
 * answers from the settings at each call.
 */
#include "sidebarpreferences.h"

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {
const QString collapsedKey = u"sidebarCollapsed"_s;
}

// m_settings is taken from m_ownSettings, which must therefore stay declared before it in the
// class.
SidebarPreferences::SidebarPreferences(QObject* parent)
    : QObject(parent), m_ownSettings(std::make_unique<QSettings>()), m_settings(m_ownSettings.get())
{
}

SidebarPreferences::SidebarPreferences(QSettings* settings, QObject* parent) : QObject(parent), m_settings(settings) {}

SidebarPreferences::~SidebarPreferences() = default;

bool SidebarPreferences::collapsed() const
{
    return m_settings->value(collapsedKey, false).toBool();
}

void SidebarPreferences::setCollapsed(bool collapsed)
{
    if (this->collapsed() == collapsed)
        return;
    m_settings->setValue(collapsedKey, collapsed);
    Q_EMIT collapsedChanged();
}

} // namespace marovelle
