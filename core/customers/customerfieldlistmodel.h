#pragma once

#include "customerfieldsviewmodel.h"
#include "foundation/recordlistmodel.h"

#include <QDateTime>
#include <QPointer>

namespace marovelle {

// One definition with the customer's value for it.
struct CustomerFieldRow {
    CustomerFieldDef def;
    std::optional<CustomFieldValue> value;
    bool operator==(const CustomerFieldRow&) const = default;
};

// The rows of the custom fields section, following a CustomerFieldsViewModel row by row, and the editors'
// writes turned into values: typed text, a number typed with a decimal comma, a choice, a date, a switch.
class CustomerFieldListModel : public RecordListModel<CustomerFieldRow> {
    Q_OBJECT
    // The read-only section lists only fields with a value.
    Q_PROPERTY(int filledCount READ filledCount NOTIFY filledCountChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        NameRole,
        TypeRole,    // "text", "number", "combobox", "date", "boolean"
        OptionsRole, // the choices of a combobox
        HasValueRole,
        FilledRole,  // a value that is not empty
        DisplayRole, // the value as shown ("" without one)
        FlagRole,    // on only for the flag true
        DateRole,    // the stored date as the first moment of that day, or an invalid date
    };

    explicit CustomerFieldListModel(CustomerFieldsViewModel& fields, Clock& clock = Clock::system(),
                                    QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int filledCount() const { return m_filledCount; }
    int count() const { return int(rows().size()); }

    // Each write stores locally; the editors commit separately (text and number on focus loss).
    Q_INVOKABLE void setText(const QString& id, const QString& text);
    // A finite number in C syntax after "," became "." ("1,5" is 1.5); an empty text removes the value, and
    // anything else (letters, "nan", "inf", hex, overflow) leaves the stored value alone.
    Q_INVOKABLE void setNumberText(const QString& id, const QString& text);
    Q_INVOKABLE void clear(const QString& id);
    Q_INVOKABLE void setFlag(const QString& id, bool on);
    // The calendar date of a picked moment in the device's zone.
    Q_INVOKABLE void setDate(const QString& id, const QDateTime& picked);
    // "Chọn ngày": today.
    Q_INVOKABLE void setToday(const QString& id);
    Q_INVOKABLE void commit(const QString& id);

    static std::optional<double> parseNumber(const QString& text);

Q_SIGNALS:
    void filledCountChanged();
    void countChanged();

protected:
    QString keyOf(const CustomerFieldRow& row) const override { return row.def.id; }

private:
    void sync();

    QPointer<CustomerFieldsViewModel> m_fields;
    Clock& m_clock;
    int m_filledCount = 0;
};

} // namespace marovelle
