/*
 * Adapts the order form's option state to lists, maps and strings that property bindings can read.
 * Reads and the order type setter go straight to the view model, and its change signals are
 * relayed as this object's own. Nothing is cached here, so the view model must outlive any use of
 * this object.
 */
#include "orderoptionsform.h"

#include "orderviewmodel.h"

#include "customers/customfielddate.h"
#include "customers/optiondatetime.h"

using namespace Qt::StringLiterals;

namespace marovelle {

OrderOptionEntry OrderOptionEntry::of(const OptionValue& option)
{
    const CustomFieldValue& value = option.value;
    OrderOptionEntry entry;
    entry.display = option.display();
    switch (value.kind()) {
    case CustomFieldValue::Kind::Text: {
        // The dereference relies on asText() holding a value whenever kind() is Text; asFlag()
        // below relies on the same for Flag.
        const QString text = *value.asText();
        entry.kind = u"text"_s;
        entry.text = text;
        // Both parsers get the same text, independently, because the option's declared type is not
        // looked at here.
        if (const auto date = CustomFieldDate::parse(text))
            entry.date = *date;
        if (const auto moment = OptionDateTime::parse(text))
            entry.dateTime = *moment;
        break;
    }
    case CustomFieldValue::Kind::Number:
        // A number fills only display and kind, so its text stays undefined.
        entry.kind = u"number"_s;
        break;
    case CustomFieldValue::Kind::Flag:
        entry.kind = u"flag"_s;
        entry.flag = *value.asFlag();
        break;
    }
    return entry;
}

OrderOptionsForm::OrderOptionsForm(OrderViewModel& form) : m_form(form)
{
    connect(&form, &OrderViewModel::orderTypeChanged, this, &OrderOptionsForm::orderTypeChanged);
    connect(&form, &OrderViewModel::visibleOptionsChanged, this, &OrderOptionsForm::visibleChanged);
    connect(&form, &OrderViewModel::optionsChanged, this, &OrderOptionsForm::valuesChanged);
    connect(&form, &OrderViewModel::derivedChanged, this, &OrderOptionsForm::missingRequiredChanged);
}

QString OrderOptionsForm::orderType() const
{
    return m_form.orderTypeRaw();
}

void OrderOptionsForm::setOrderType(const QString& raw)
{
    m_form.setOrderTypeRaw(raw);
}

QVariantList OrderOptionsForm::visible() const
{
    QVariantList out;
    for (const OrderOptionDef& def : m_form.shownOptions())
        out.append(QVariant::fromValue(def));
    return out;
}

QVariantMap OrderOptionsForm::values() const
{
    QVariantMap out;
    const QMap<QString, OptionValue>& inputs = m_form.optionInputs();
    // Entries are built anew on each call, so one already handed out does not follow later edits.
    for (auto it = inputs.constBegin(); it != inputs.constEnd(); ++it)
        out.insert(it.key(), QVariant::fromValue(OrderOptionEntry::of(it.value())));
    return out;
}

QStringList OrderOptionsForm::missingRequired() const
{
    return m_form.missingRequiredOptions();
}

} // namespace marovelle
