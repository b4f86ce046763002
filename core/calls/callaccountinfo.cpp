/*
 * Relays the load's change signals as its own and announces its own values only when they really
 * change.
 */
#include "callaccountinfo.h"

namespace marovelle {

CallAccountInfo::CallAccountInfo(QObject* parent) : QObject(parent)
{
    connect(&m_load, &LoadState::errorChanged, this, &CallAccountInfo::errorChanged);
    connect(&m_load, &LoadState::busyChanged, this, &CallAccountInfo::isLoadingChanged);
}

void CallAccountInfo::setShowing(bool value)
{
    if (value == m_showing)
        return;
    m_showing = value;
    Q_EMIT showingChanged();
}

void CallAccountInfo::setExtensionNumber(std::optional<QString> value)
{
    // No value and an empty string count as different here, although extensionText() gives "" for
    // both.
    if (value == m_extensionNumber)
        return;
    m_extensionNumber = std::move(value);
    Q_EMIT extensionNumberChanged();
}

} // namespace marovelle
