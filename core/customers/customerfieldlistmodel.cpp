/*
 * Joins custom field definitions with one customer's values into list rows, and passes edits back
 * to the fields view model. The setters never touch the rows: they call set() on the view model,
 * and its change signals lead to sync(), which rebuilds the rows. Setting and saving are separate
 * steps, since only commit() starts a save. The view model can go before this model does, so each
 * method using it checks first.
 */
#include "customerfieldlistmodel.h"

#include "customfielddate.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

using namespace Qt::StringLiterals;

namespace marovelle {

CustomerFieldListModel::CustomerFieldListModel(CustomerFieldsViewModel& fields, Clock& clock, QObject* parent)
    : RecordListModel(parent), m_fields(&fields), m_clock(clock)
{
    connect(&fields, &CustomerFieldsViewModel::defsChanged, this, &CustomerFieldListModel::sync);
    connect(&fields, &CustomerFieldsViewModel::valuesChanged, this, &CustomerFieldListModel::sync);
    // The signals report later changes only, so what is already there is read once here.
    sync();
}

void CustomerFieldListModel::sync()
{
    // Without the view model the last rows stay as they are.
    if (!m_fields)
        return;
    QList<CustomerFieldRow> rows;
    int filled = 0;
    // Definitions decide the rows: a value whose field has no definition is neither shown nor
    // counted. With three definitions and two values, one of them empty, there are three rows and
    // a filled count of 1.
    for (const CustomerFieldDef& def : m_fields->defs()) {
        CustomerFieldRow row{def, std::nullopt};
        if (const auto found = m_fields->values().constFind(def.id); found != m_fields->values().cend())
            row.value = *found;
        if (row.value && !row.value->isEmpty())
            ++filled;
        rows.append(std::move(row));
    }
    const int before = count();
    setRows(rows);
    if (count() != before)
        Q_EMIT countChanged();
    if (filled != m_filledCount) {
        // Stored before the signal, so a handler reads the new count.
        m_filledCount = filled;
        Q_EMIT filledCountChanged();
    }
}

QVariant CustomerFieldListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows().size())
        return {};
    const CustomerFieldRow& row = rows().at(index.row());
    switch (role) {
    case IdRole: return row.def.id;
    case NameRole: return row.def.name;
    case TypeRole: return json::rawValue(row.def.type);
    case OptionsRole: return row.def.options;
    // Differs from FilledRole: a value can be present and still be empty.
    case HasValueRole: return row.value.has_value();
    case FilledRole: return row.value && !row.value->isEmpty();
    case DisplayRole: return row.value ? row.value->display() : QString();
    // A missing value and a flag that is off both give false here; HasValueRole tells them apart.
    case FlagRole: return row.value && row.value->asFlag() == true;
    case DateRole: {
        if (!row.value)
            return QDateTime();
        // Dates are kept as text, so one that does not parse gives an invalid QDateTime, the same
        // as no value.
        return CustomFieldDate::parse(row.value->display()).value_or(QDateTime());
    }
    default: return {};
    }
}

QHash<int, QByteArray> CustomerFieldListModel::roleNames() const
{
    return {{IdRole, "fieldId"},     {NameRole, "name"},       {TypeRole, "type"},
            {OptionsRole, "options"}, {HasValueRole, "hasValue"}, {FilledRole, "filled"},
            {DisplayRole, "display"}, {FlagRole, "flag"},       {DateRole, "date"}};
}

void CustomerFieldListModel::setText(const QString& id, const QString& text)
{
    // An empty text is still passed as a text value; clear() is the way to pass none.
    if (m_fields)
        m_fields->set(id, CustomFieldValue::text(text));
}

void CustomerFieldListModel::setNumberText(const QString& id, const QString& text)
{
    if (!m_fields)
        return;
    // "12,5" sets 12.5 and an empty text removes the value. Anything else unreadable, such as a
    // lone "-" while typing, changes nothing and the earlier number stays.
    if (const std::optional<double> number = parseNumber(text))
        m_fields->set(id, CustomFieldValue::number(*number));
    else if (text.isEmpty())
        m_fields->set(id, std::nullopt);
}

void CustomerFieldListModel::clear(const QString& id)
{
    if (m_fields)
        m_fields->set(id, std::nullopt);
}

void CustomerFieldListModel::setFlag(const QString& id, bool on)
{
    if (m_fields)
        m_fields->set(id, CustomFieldValue::flag(on));
}

void CustomerFieldListModel::setDate(const QString& id, const QDateTime& picked)
{
    // An invalid pick is ignored and does not clear the field.
    if (m_fields && picked.isValid())
        m_fields->set(id, CustomFieldValue::text(CustomFieldDate::string(picked)));
}

void CustomerFieldListModel::setToday(const QString& id)
{
    // Takes the time from the injected clock, so it can be controlled from outside.
    if (m_fields)
        m_fields->set(id, CustomFieldValue::text(CustomFieldDate::string(m_clock.now())));
}

void CustomerFieldListModel::commit(const QString& id)
{
    if (m_fields)
        m_fields->startCommit(id);
}

std::optional<double> CustomerFieldListModel::parseNumber(const QString& text)
{
    // The C conversion's decimal forms only: no blanks around, no hexadecimal, no "nan" or "inf".
    static const QRegularExpression decimal(u"^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"_s);
    QString dotted = text;
    // A comma is always a decimal mark, never a thousands separator: "1,5" reads as 1.5, while
    // "1.234,5" becomes "1.234.5" and is refused by the pattern.
    dotted.replace(u',', u'.');
    if (!decimal.match(dotted).hasMatch())
        return std::nullopt;
    bool ok = false;
    // The C locale matches the dot put in above, whatever the user's locale is. "1e999" passes the
    // pattern and is turned away only by the check that follows.
    const double number = QLocale::c().toDouble(dotted, &ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt; // an overflow would be stored as an infinity that no save can send
    return number;
}

} // namespace marovelle
