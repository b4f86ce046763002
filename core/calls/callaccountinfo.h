#pragma once

#include "foundation/loadstate.h"

#include <QObject>

#include <optional>

namespace marovelle {

// The call-account sheet as it binds: whether it shows (the profile screen opens it, closing the sheet
// clears it), the member's extension, and the load of the account: busy while it runs, the text of its
// failure. The call engine keeps the account itself and runs every load of it through load(), so a
// failed load is shown here and reported once.
class CallAccountInfo : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool showing READ showing WRITE setShowing NOTIFY showingChanged)
    // "" without an accepted account or when it has no extension.
    Q_PROPERTY(QString extensionNumber READ extensionText NOTIFY extensionNumberChanged)
    Q_PROPERTY(QString error READ errorText NOTIFY errorChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY errorChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)

public:
    explicit CallAccountInfo(QObject* parent = nullptr);

    bool showing() const { return m_showing; }
    void setShowing(bool value);
    const std::optional<QString>& extensionNumber() const { return m_extensionNumber; }
    QString extensionText() const { return m_extensionNumber.value_or(QString()); }
    void setExtensionNumber(std::optional<QString> value);
    const std::optional<QString>& error() const { return m_load.error(); }
    QString errorText() const { return m_load.errorText(); }
    bool hasError() const { return m_load.hasError(); }
    bool isLoading() const { return m_load.isBusy(); }

    LoadState& load() { return m_load; }

Q_SIGNALS:
    void showingChanged();
    void extensionNumberChanged();
    void errorChanged();
    void isLoadingChanged();

private:
    bool m_showing = false;
    std::optional<QString> m_extensionNumber;
    LoadState m_load; // last: its work ends first, while the members it might touch still exist
};

} // namespace marovelle
