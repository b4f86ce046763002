#pragma once

#include "customerservice.h"
#include "foundation/cancellation.h"
#include "foundation/loadstate.h"
#include "foundation/clock.h"

#include <QObject>
#include <QSet>

#include <optional>

namespace marovelle {

// The custom fields of one shown customer: the workspace's definitions in display order, the customer's
// values, which field is saving and which was just saved, and the last error text.
//
// Saves go one at a time: a commit made while a save runs waits, and the commits made meanwhile collapse into
// one save of the whole map as it then stands, marked with the last of their fields (overlapping whole-map
// saves could land out of order and erase an edit). Fields set here since the model was made survive
// replaceValues(): the fresh record the screen hands over may predate an edit that is being saved.
class CustomerFieldsViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)
    Q_PROPERTY(QString savingId READ savingText NOTIFY savingIdChanged)
    Q_PROPERTY(QString savedId READ savedText NOTIFY savedIdChanged)
    Q_PROPERTY(QString errorMessage READ errorText WRITE setErrorText NOTIFY errorMessageChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY errorMessageChanged)
    Q_PROPERTY(QString customerId READ customerId CONSTANT)

public:
    static constexpr int maxNameLength = 60;
    static constexpr std::chrono::milliseconds savedMarkDuration{1500};

    CustomerFieldsViewModel(QString customerId, QMap<QString, CustomFieldValue> initial, CustomerService& service,
                            Clock& clock = Clock::system(), QObject* parent = nullptr);
    ~CustomerFieldsViewModel() override;

    QString customerId() const { return m_customerId; }
    const QList<CustomerFieldDef>& defs() const { return m_defs; }
    const QMap<QString, CustomFieldValue>& values() const { return m_values; }
    bool loaded() const { return m_loaded; }
    const std::optional<QString>& savingId() const { return m_savingId; }
    const std::optional<QString>& savedId() const { return m_savedId; }
    const std::optional<QString>& errorMessage() const { return m_load.error(); }
    QString savingText() const { return m_savingId.value_or(QString()); }
    QString savedText() const { return m_savedId.value_or(QString()); }
    QString errorText() const { return m_load.errorText(); }
    bool hasError() const { return m_load.hasError(); }
    // An empty text clears the message.
    void setErrorText(const QString& text);

    void replaceValues(QMap<QString, CustomFieldValue> values);
    // Stores a value locally; none or a blank text removes the field's entry. A number JSON cannot carry
    // (NaN, infinities) is never stored: it would fail every later save of the whole map.
    void set(const QString& key, std::optional<CustomFieldValue> value);

    QCoro::Task<> load();
    QCoro::Task<> commit(QString key);
    QCoro::Task<bool> addField(QString name, CustomFieldType type, QString optionsText);

    Q_INVOKABLE void startLoad();
    Q_INVOKABLE void startCommit(const QString& key);
    // The outcome comes as fieldAdded.
    Q_INVOKABLE void startAddField(const QString& name, int type, const QString& optionsText);

    static QStringList parseOptions(const QString& text);
    static std::optional<QString> normalizedName(const QString& name);

Q_SIGNALS:
    void defsChanged();
    void valuesChanged();
    void loadedChanged();
    void savingIdChanged();
    void savedIdChanged();
    void errorMessageChanged();
    void fieldAdded(bool created);

private:
    void setDefs(QList<CustomerFieldDef> defs);
    void setLoaded(bool loaded);
    void setSavingId(std::optional<QString> id);
    void setSavedId(std::optional<QString> id);
    void setErrorMessage(std::optional<QString> text);
    void clearSavedMarkLater(QString key);

    const QString m_customerId;
    CustomerService& m_service;
    Clock& m_clock;
    QList<CustomerFieldDef> m_defs;
    QMap<QString, CustomFieldValue> m_values;
    QSet<QString> m_edited; // fields set or cleared here since the model was made
    bool m_loaded = false;
    std::optional<QString> m_savingId;
    std::optional<QString> m_savedId;
    bool m_saving = false;
    std::optional<QString> m_waitingCommit; // the last field committed while a save ran
    QList<Suspension::Completion> m_commitWaiters; // commits that end with the running saves
    LoadState m_defsLoad; // the definitions: a failure shows only while there are none
    LoadState m_load;     // last: the shown error; its work ends first
};

} // namespace marovelle
