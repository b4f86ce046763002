/*
 * Builds the menu lists anew on each read and wraps their entries in QVariants, so that QML can
 * read the gadgets' properties. Nothing is cached here: the controller's signals are passed on and
 * make bindings read again. The controller is held by reference and must outlive this object.
 */
#include "orderlistmenus.h"

#include "orderlistfield.h"
#include "ordersscreencontroller.h"

namespace marovelle {

OrderListMenus::OrderListMenus(OrdersScreenController& screen) : m_screen(screen)
{
    // One signal covers both sortFields and customFields, because both are built from the option
    // definitions.
    connect(&screen, &OrdersScreenController::optionsChanged, this, &OrderListMenus::fieldsChanged);
    connect(&screen, &OrdersScreenController::statusesChanged, this, &OrderListMenus::statusesChanged);
}

QVariantList OrderListMenus::sortFields() const
{
    QVariantList out;
    for (const OrderSortField& field : OrderSortField::all(m_screen.optionDefs()))
        out.append(QVariant::fromValue(field));
    return out;
}

QVariantList OrderListMenus::builtinFields()
{
    QVariantList out;
    for (const OrderListField& field : OrderListField::builtin())
        out.append(QVariant::fromValue(field));
    return out;
}

QVariantList OrderListMenus::customFields() const
{
    QVariantList out;
    for (const OrderListField& field : OrderListField::all(m_screen.optionDefs())) {
        // The built-ins carry false here, so no field shows up in both sections.
        if (field.isCustom)
            out.append(QVariant::fromValue(field));
    }
    return out;
}

QVariantList OrderListMenus::statuses() const
{
    QVariantList out;
    for (const OrderStatusChip& chip : m_screen.statusChips())
        out.append(QVariant::fromValue(chip));
    return out;
}

QStringList OrderListMenus::rangeTitles()
{
    return OrdersScreenController::rangeTitles();
}

} // namespace marovelle
