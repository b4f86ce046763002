#pragma once

#include <QObject>
#include <QSettings>

#include <memory>

namespace marovelle {

// The user's choice of the narrow icon rail over the full sidebar, kept in the user's preferences under
// "sidebarCollapsed" (false when never stored), so that it survives relaunches and sign-outs.
class SidebarPreferences : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool collapsed READ collapsed WRITE setCollapsed NOTIFY collapsedChanged)

public:
    // With the user's own preferences.
    explicit SidebarPreferences(QObject* parent = nullptr);
    // With the given preferences, which must outlive this object.
    explicit SidebarPreferences(QSettings* settings, QObject* parent = nullptr);
    ~SidebarPreferences() override;

    bool collapsed() const;
    void setCollapsed(bool collapsed);
    Q_INVOKABLE void toggle() { setCollapsed(!collapsed()); }

Q_SIGNALS:
    void collapsedChanged();

private:
    std::unique_ptr<QSettings> m_ownSettings;
    QSettings* m_settings;
};

} // namespace marovelle
