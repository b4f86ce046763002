#pragma once

// What a screen can read of a view model, as one flat map from a path ("isLoading", "customers[3].name",
// "cart.total") to a plain value: every property, every row of a list model with every role, the properties of a
// gadget and the items of a list, and the same of every object a property hands out (a form's parts, a list's
// chooser). Two readings compare equal exactly when nothing a screen binds to differs.

#include <QObject>
#include <QString>
#include <QVariantMap>

namespace marovelle::testing {

QVariantMap shownState(const QObject& model);

// The paths whose values differ between two readings (missing on one side included), each with both values.
QStringList differences(const QVariantMap& before, const QVariantMap& after);

} // namespace marovelle::testing
