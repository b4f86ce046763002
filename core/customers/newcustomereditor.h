#pragma once

#include "customer.h"
#include "foundation/loadstate.h"

#include <QCoroTask>
#include <QObject>

#include <functional>
#include <optional>

namespace marovelle {

// The new-customer sheet's form: what was typed, whether it may be saved (the register's new-customer rule;
// the address plays no part), the save in flight and the text of the last failure. The host makes it and
// hands it the create call and a launcher that outlives the sheet: "Hủy" during a save closes the sheet
// but the create still runs, and its customer still reaches the host.
class NewCustomerEditor : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY inputChanged)
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY inputChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY inputChanged)
    Q_PROPERTY(QString address READ address WRITE setAddress NOTIFY inputChanged)
    Q_PROPERTY(QString notes READ notes WRITE setNotes NOTIFY inputChanged)
    Q_PROPERTY(bool valid READ valid NOTIFY inputChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
    Q_PROPERTY(QString error READ errorText NOTIFY errorChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY errorChanged)

public:
    using Create = std::function<QCoro::Task<Customer>(QString name, std::optional<QString> phone,
                                                       std::optional<QString> email, std::optional<QString> notes,
                                                       std::optional<QString> address)>;
    using Launch = std::function<void(std::function<QCoro::Task<>()>)>;
    using Created = std::function<void(const Customer&)>;

    NewCustomerEditor(Create create, Launch launch, Created created, QObject* parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString& value) { setInput(m_name, value); }
    QString phone() const { return m_phone; }
    void setPhone(const QString& value) { setInput(m_phone, value); }
    QString email() const { return m_email; }
    void setEmail(const QString& value) { setInput(m_email, value); }
    QString address() const { return m_address; }
    void setAddress(const QString& value) { setInput(m_address, value); }
    QString notes() const { return m_notes; }
    void setNotes(const QString& value) { setInput(m_notes, value); }
    bool valid() const;
    bool saving() const { return m_save.isBusy(); }
    QString errorText() const { return m_save.errorText(); }
    bool hasError() const { return m_save.hasError(); }

    // Sends the cleaned values once; invalid input does nothing. On success the sheet is told to close
    // (closeRequested) before the customer reaches the host; a failure is reported and shown, the input kept.
    Q_INVOKABLE void save();

Q_SIGNALS:
    void inputChanged();
    void savingChanged();
    void errorChanged();
    void closeRequested();

private:
    void setInput(QString& field, const QString& value);

    QString m_name;
    QString m_phone;
    QString m_email;
    QString m_address;
    QString m_notes;
    Create m_create;
    Launch m_launch;
    Created m_created;
    LoadState m_save; // last: the save's steps on this form end first
};

} // namespace marovelle
