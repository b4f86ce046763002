#pragma once

#include "account/profile.h"

#include <QObject>

#include <optional>

namespace marovelle {

// The signed-in member as the screens show them (the account line of the workspace menu, the profile screen,
// the hotline's own calls). Every text is empty while no one is signed in. The session keeps it: a rename
// and every sign-in or sign-out go through set(), which tells the screens once per actual change.
class SessionProfile : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString userId READ userId NOTIFY changed)
    Q_PROPERTY(QString email READ email NOTIFY changed)
    Q_PROPERTY(QString displayName READ displayName NOTIFY changed)
    Q_PROPERTY(QString photoUrl READ photoUrl NOTIFY changed)

public:
    explicit SessionProfile(QObject* parent = nullptr) : QObject(parent) {}

    const std::optional<Profile>& value() const { return m_profile; }
    void set(std::optional<Profile> profile);

    QString userId() const { return m_profile ? m_profile->id : QString(); }
    QString email() const { return m_profile ? m_profile->email : QString(); }
    QString displayName() const { return m_profile ? m_profile->displayName.value_or(QString()) : QString(); }
    QString photoUrl() const { return m_profile ? m_profile->photoUrl.value_or(QString()) : QString(); }

Q_SIGNALS:
    void changed();

private:
    std::optional<Profile> m_profile;
};

} // namespace marovelle
