#pragma once

#include "orderoption.h"

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

namespace marovelle {

class OrderViewModel;

// An entered option value as its editor reads it: the text shown, and the value in the editor's own terms
// (undefined where it does not read as one: a text that is no date has no date).
struct OrderOptionEntry {
    Q_GADGET
    Q_PROPERTY(QString display MEMBER display)
    // "text", "number" or "flag".
    Q_PROPERTY(QString kind MEMBER kind)
    Q_PROPERTY(QVariant text MEMBER text)
    Q_PROPERTY(QVariant date MEMBER date)
    Q_PROPERTY(QVariant dateTime MEMBER dateTime)
    Q_PROPERTY(QVariant flag MEMBER flag)

public:
    QString display;
    QString kind;
    QVariant text;
    QVariant date;
    QVariant dateTime;
    QVariant flag;

    static OrderOptionEntry of(const OptionValue& option);
};

// The order form's order type and options as the options section binds to them: the type, the options
// offered for it (rebuilt only when the rows themselves change, never while a value is typed), the entered
// values by option key, and the required ones still missing. A face of the form, which keeps the state and
// takes the edits (setOptionText, setOptionFlag, setOptionDate, clearOption).
class OrderOptionsForm : public QObject {
    Q_OBJECT
    // The raw order type, "" for none.
    Q_PROPERTY(QString orderType READ orderType WRITE setOrderType NOTIFY orderTypeChanged)
    // OrderOptionDef values, in the workspace's order.
    Q_PROPERTY(QVariantList visible READ visible NOTIFY visibleChanged)
    // An OrderOptionEntry by option key; a key without a value is absent.
    Q_PROPERTY(QVariantMap values READ values NOTIFY valuesChanged)
    Q_PROPERTY(QStringList missingRequired READ missingRequired NOTIFY missingRequiredChanged)

public:
    explicit OrderOptionsForm(OrderViewModel& form);

    QString orderType() const;
    void setOrderType(const QString& raw);
    QVariantList visible() const;
    QVariantMap values() const;
    QStringList missingRequired() const;

Q_SIGNALS:
    void orderTypeChanged();
    void visibleChanged();
    void valuesChanged();
    void missingRequiredChanged();

private:
    OrderViewModel& m_form;
};

} // namespace marovelle
