/*
 * Runs the real app in this process and repeats one fixed tour of its screens, printing memory and
 * object counts after each lap so that growth from lap to lap shows. runSoak() builds the app from
 * environment variables, takes a baseline and then alternates a round with a settling and a
 * reading. The tour knows the QML side by object names and property names alone: it looks an
 * object up, posts an action to it, and waits until a property or the object tree shows the
 * effect. signedIn() has to succeed before the first round, because it fills in the two pointers
 * that the screens start from. The first step to fail leaves its reason in the walk, and the
 * process then ends with code 1.
 */
#include "benchservice.h"
#include "probe.h"
#include "sides.h"

#include "fakes/memorysecretstore.h"
#include "identity/restidentityclient.h"
#include "media/mediadiskcache.h"
#include "monitoring/monitoring.h"
#include "orders/orderproductsearch.h"
#include "root/marovelleapp.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>

#include <cstdio>
#include <deque>

using namespace Qt::StringLiterals;

namespace marovelle::bench {

namespace {

// The tabs of the main view (MainViewController::Tab) and the state of its shell (MainViewController::Shell).
enum Tab { Chats = 0, InternalChat = 1, Customers = 2, Orders = 3, Profile = 4 };
// Compared with the controller's "state" property read as a plain int, just as the Tab values are
// written to its "tab" property. The compiler does not tie these numbers to the real enums, so a
// reordering there must be repeated here, or the walk waits for the wrong state or opens the wrong
// tab.
constexpr int shellState = 3;

// For an item this is the effective visibility: an item inside a hidden parent counts as hidden
// even when its own flag was never cleared.
bool isShown(QObject* object) {
    if (auto* item = qobject_cast<QQuickItem*>(object))
        return item->isVisible();
    // Popups and windows are not items but do have a "visible" property. An object without one,
    // such as a plain helper object, counts as shown, so a search by name can still return it.
    const QVariant visible = object->property("visible");
    return !visible.isValid() || visible.toBool();
}

// The member's walk through every main screen and sheet, as input events handed to the event loop one at a
// time; every sheet opened is closed again, every pushed page popped. A step that does not come to pass in
// time ends the walk with its name.
class Walk {
public:
    Walk(QQmlApplicationEngine& engine, QQuickWindow& window, FrameClock& frames)
        : m_engine(engine)
        , m_window(window)
        , m_frames(frames) {}

    // Empty until a step has failed; afterwards the first reason given, as fail() does not
    // overwrite it.
    const QString& failure() const { return m_failure; }

    // Fills m_main and m_controller, which the other steps use without checking them. The main
    // view can appear before its shell does, so the two are waited for one after the other, each
    // with its own message.
    bool signedIn() {
        if (!waitUntil([&] { return (m_main = find(m_window.contentItem(), u"mainView"_s)) != nullptr; }))
            return fail(u"the main view never showed"_s);
        m_controller = m_main->property("controller").value<QObject*>();
        return (m_controller && waitUntil([&] { return m_controller->property("state").toInt() == shellState; })) ||
               fail(u"the main view never showed its shell"_s);
    }

    // The && chain stops at the first screen that fails, so a later screen never runs on top of a
    // half-open sheet. The workspace switch comes last because the screens before it would
    // otherwise lose the objects they hold. m_main and m_controller are kept across that switch
    // and into the next round.
    bool round() { return chats() && internalChats() && customers() && orders() && profile() && workspaces(); }

    // What a round leaves behind, settled the same way after every round: deferred deletions, what the
    // JavaScript heap holds only as garbage, one frame.
    void settleRound() {
        // One pass is not enough: objects deleted while the first pass settles can turn what they
        // referred to into new garbage, which the second collection then picks up. Without it the
        // leftover would be counted against the round.
        for (int pass = 0; pass < 2; ++pass) {
            m_engine.collectGarbage();
            settle(m_frames);
        }
    }

private:
    // --- The screens ------------------------------------------------------------------------------------

    bool chats() {
        // showTab() gives null when the screen does not appear, so a missing screen and a missing
        // controller end in the same message.
        QObject* inbox = showTab(Chats, u"inboxScreen"_s);
        QObject* controller = inbox ? inbox->property("controller").value<QObject*>() : nullptr;
        if (!controller)
            return fail(u"chats: no inbox"_s);
        QObject* chat = openChat(controller, BenchService::cachedChat(0));
        if (!chat)
            return false;
        // The button may be on screen before its tools can be used. Emitting its signal would not
        // be held back by a disabled state, so the walk itself has to wait for "usable".
        QObject* tools = waitFor(chat, u"toolsButton"_s, [](QObject* o) { return o->property("usable").toBool(); });
        if (!tools)
            return fail(u"chats: no usable tools button"_s);
        for (const QString& tool : {u"assistant"_s, u"order"_s, u"paymentQR"_s, u"invoice"_s}) {
            // Asked for again on each turn, so no menu pointer is kept across the opening and
            // closing of a sheet. A null menu needs no check of its own: waitTrue() returns false
            // for it.
            QObject* menu = tools->property("menu").value<QObject*>();
            if (!click(tools) || !waitTrue(menu, "opened"))
                return fail(u"chats: the tools menu did not open"_s);
            // A single search without waiting, as the menu is already open. For "order" the
            // entry's name is "tool_order"; a hidden entry is not found at all and takes the same
            // path as a missing one.
            QObject* entry = find(menu, u"tool_"_s + tool);
            if (!entry || !entry->property("visible").toBool()) {
                // The menu has to be closed before moving on, or the next turn's click would meet
                // a menu that is still open.
                closePopup(menu);
                continue; // not offered in this workspace
            }
            // The menu has to be gone before the sheet is looked for, so that the two do not
            // overlap.
            if (!emitSignal(entry, "triggered") || !waitFalse(menu, "visible"))
                return fail(u"chats: the tool "_s + tool + u" was not chosen"_s);
            if (!loaderSheet(chat, u"toolLoader"_s, u"chats: tool sheet "_s + tool))
                return false;
        }
        // The status menu, and the rename dialog from it.
        QObject* status = waitFor(chat, u"statusMenuButton"_s);
        // The menu is closed at this point, so it is fetched with popup(), which also returns
        // hidden objects; waitFor() would run to its limit.
        QObject* statusMenu = status ? popup(status, u"statusMenu"_s) : nullptr;
        if (!status || !statusMenu || !click(status) || !waitTrue(statusMenu, "opened"))
            return fail(u"chats: the status menu did not open"_s);
        QObject* rename = find(statusMenu, u"renameItem"_s);
        if (!rename || !emitSignal(rename, "triggered") || !waitFalse(statusMenu, "visible"))
            return fail(u"chats: no rename in the status menu"_s);
        // Searched for only after the menu entry was chosen, and accepted once it is open, so it
        // need not exist before then.
        QObject* renameDialog =
            waitFor(chat, u"renameContactDialog"_s, [](QObject* o) { return o->property("opened").toBool(); });
        if (!renameDialog || !closePopup(renameDialog))
            return fail(u"chats: the rename dialog did not open and close"_s);

        // A picture chat, and one of its pictures in the viewer.
        chat = openChat(controller, BenchService::pictureChat(1));
        if (!chat)
            return false;
        QObject* picture = waitFor(chat, u"picture"_s);
        if (!picture)
            return fail(u"chats: no picture bubble"_s);
        // The path from the picture on screen to its address: picture, its bubble, the bubble's
        // message, then mediaUrl. A null at any link leaves the address empty, which the check
        // below reports as a viewer that did not open.
        QObject* bubble = picture->property("bubble").value<QObject*>();
        QObject* message = bubble ? bubble->property("message").value<QObject*>() : nullptr;
        const QString url = message ? message->property("mediaUrl").toString() : QString();
        QObject* viewer = popup(chat, u"viewedImage"_s);
        // The viewer is opened by giving the chat an address to view, not by a click on the
        // picture.
        if (url.isEmpty() || !viewer || !setProperty(chat, "viewing", url) || !waitTrue(viewer, "opened"))
            return fail(u"chats: the picture viewer did not open"_s);
        // The pattern used throughout: success short-circuits to true, while fail() notes the
        // reason and yields false.
        return closePopup(viewer) || fail(u"chats: the picture viewer did not close"_s);
    }

    bool internalChats() {
        QObject* screen = showTab(InternalChat, u"internalChatScreen"_s);
        QObject* view = screen ? waitFor(screen, u"internalChatsView"_s) : nullptr;
        QObject* controller = view ? view->property("controller").value<QObject*>() : nullptr;
        if (!controller)
            return fail(u"internal chats: no chat list"_s);
        QObject* chats = controller->property("chats").value<QObject*>();
        auto* rows = qobject_cast<QAbstractItemModel*>(chats);
        // The list can fill after the screen is shown, and row 0 is read next, so the wait for a
        // first row must come before it.
        if (!rows || !waitUntil([&] { return rows->rowCount() > 0; }))
            return fail(u"internal chats: the list stayed empty"_s);
        const QString chatId = rows->data(rows->index(0, 0), roleOf(rows, "chatId")).toString();
        // The id is captured by value because the step is posted and must not depend on this
        // function's locals.
        if (chatId.isEmpty() || !invoke(controller, [controller, chatId] {
                QMetaObject::invokeMethod(controller, "tap", Q_ARG(QString, chatId));
            }))
            return fail(u"internal chats: no chat to open"_s);
        QObject* chat = waitFor(view, u"internalChatView"_s);
        if (!chat)
            return fail(u"internal chats: the chat did not open"_s);

        // Its reminders with the editor, then its members.
        QObject* reminders = waitFor(chat, u"remindersButton"_s);
        if (!reminders || !click(reminders))
            return fail(u"internal chats: no reminders button"_s);
        QObject* sheet = loaded(chat, u"remindersHost"_s);
        if (!sheet || !waitTrue(sheet, "opened"))
            return fail(u"internal chats: the reminders did not open"_s);
        QObject* add = waitFor(sheet, u"addButton"_s);
        // The editor belongs to the reminders sheet, so it is looked up there and closed before
        // the sheet, whose closing takes its contents away.
        QObject* editor = popup(sheet, u"reminderEditor"_s);
        if (!add || !editor || !click(add) || !waitTrue(editor, "opened") || !closePopup(editor))
            return fail(u"internal chats: the reminder editor did not open and close"_s);
        if (!closeLoaderSheet(chat, u"remindersHost"_s))
            return fail(u"internal chats: the reminders did not close"_s);
        QObject* members = waitFor(chat, u"membersButton"_s);
        if (!members || !click(members))
            return fail(u"internal chats: no members button"_s);
        // The members sheet is made by a loader, so it has no object to look up before the click;
        // loaded() waits for the loader's item to appear.
        QObject* membersSheet = loaded(chat, u"membersHost"_s);
        if (!membersSheet || !waitTrue(membersSheet, "opened") || !closeLoaderSheet(chat, u"membersHost"_s))
            return fail(u"internal chats: the members did not open and close"_s);

        // The new chat menu, then the people picker of a new direct chat.
        QObject* newChat = waitFor(view, u"newChatButton"_s);
        QObject* newChatMenu = newChat ? popup(view, u"newChatMenu"_s) : nullptr;
        if (!newChatMenu || !click(newChat) || !waitTrue(newChatMenu, "opened") || !closePopup(newChatMenu))
            return fail(u"internal chats: the new chat menu did not open and close"_s);
        // The menu above was closed without a choice, so the picker is asked for by setting the
        // controller's property directly; the loader then makes the sheet.
        if (!setProperty(controller, "picker", u"direct"_s))
            return fail(u"internal chats: no people picker"_s);
        QObject* picker = loaded(view, u"pickerHost"_s);
        if (!picker || !waitTrue(picker, "opened") || !closeLoaderSheet(view, u"pickerHost"_s))
            return fail(u"internal chats: the people picker did not open and close"_s);
        return true;
    }

    bool customers() {
        QObject* screen = showTab(Customers, u"customersScreen"_s);
        QObject* state = screen ? screen->property("screenState").value<QObject*>() : nullptr;
        if (!state)
            return fail(u"customers: no screen"_s);
        // A positive count is the sign that customers have arrived; the first row's id is needed
        // further down.
        QObject* list = waitFor(screen, u"customerList"_s, [](QObject* o) { return o->property("count").toInt() > 0; });
        if (!list)
            return fail(u"customers: the list stayed empty"_s);

        QObject* add = find(screen, u"addCustomerButton"_s);
        QObject* newCustomer = popup(screen, u"newCustomerSheet"_s);
        if (!add || !newCustomer || !click(add) || !waitTrue(newCustomer, "opened") || !closePopup(newCustomer))
            return fail(u"customers: the new customer sheet did not open and close"_s);

        QObject* model = state->property("model").value<QObject*>();
        auto* rows = model ? model->property("customers").value<QAbstractItemModel*>() : nullptr;
        // With no model or no first row this stays an empty string, and the check below ends the
        // walk instead of passing an empty id to the screen.
        const QString customerId =
            rows ? rows->data(rows->index(0, 0), roleOf(rows, "customerId")).toString() : QString();
        if (customerId.isEmpty())
            return fail(u"customers: no first customer"_s);
        QObject* labels = popup(screen, u"labelPicker"_s);
        if (!labels || !call(state, "startTagging", customerId) || !waitTrue(labels, "opened") || !closePopup(labels))
            return fail(u"customers: the label picker did not open and close"_s);

        if (!call(state, "select", customerId))
            return fail(u"customers: the customer was not chosen"_s);
        // The new field sheet is reached through a property of some ancestor of the button, so the
        // loop climbs the parents until one has it. isValid() asks whether the property exists,
        // not whether it is set: a null sheet still stops the climb, and the check on fieldSheet
        // then catches it.
        QObject* addField = waitFor(screen, u"addFieldButton"_s);
        QObject* detail = addField;
        while (detail && !detail->property("addFieldSheet").isValid())
            detail = detail->parent();
        QObject* fieldSheet = detail ? detail->property("addFieldSheet").value<QObject*>() : nullptr;
        if (!fieldSheet || !click(addField) || !waitTrue(fieldSheet, "opened") || !closePopup(fieldSheet))
            return fail(u"customers: the new field sheet did not open and close"_s);

        // The hotline's call list beside the customers, and a call's recording played.
        QObject* calls = call(state, "openCalls") ? waitFor(screen, u"callsView"_s) : nullptr;
        if (!calls)
            return fail(u"customers: the hotline did not open"_s);
        QObject* recording = waitFor(calls, u"recordingButton"_s);
        if (!recording || !click(recording))
            return fail(u"customers: no recording in the hotline"_s);
        QObject* player =
            waitFor(calls, u"recordingPlayer"_s, [](QObject* o) { return o->property("opened").toBool(); });
        // The player may be destroyed once closed, so its pointer is not read again. The search
        // from the call list comes back empty both when the player is hidden and when it is gone.
        if (!player || !invoke(player, [player] { QMetaObject::invokeMethod(player, "close"); }) ||
            !waitUntil([&] { return find(calls, u"recordingPlayer"_s) == nullptr; }, 10000))
            return fail(u"customers: the recording player did not open and close"_s);
        return call(state, "closeCalls") || fail(u"customers: the hotline did not close"_s);
    }

    bool orders() {
        QObject* screen = showTab(Orders, u"ordersScreen"_s);
        if (!screen || !waitFor(screen, u"orderList"_s, [](QObject* o) { return o->property("count").toInt() > 0; }))
            return fail(u"orders: the list stayed empty"_s);
        QObject* fieldsButton = find(screen, u"fieldsButton"_s);
        QObject* fields = popup(screen, u"fieldsSheet"_s);
        if (!fieldsButton || !fields || !click(fieldsButton) || !waitTrue(fields, "opened") || !closePopup(fields))
            return fail(u"orders: the fields sheet did not open and close"_s);

        // These two menus are opened through their own open() method, so no button is needed to
        // reach them.
        for (const QString& menuName : {u"rangeMenu"_s, u"sortMenu"_s}) {
            QObject* menu = popup(screen, menuName);
            if (!menu || !invoke(menu, [menu] { QMetaObject::invokeMethod(menu, "open"); }) ||
                !waitTrue(menu, "opened") || !closePopup(menu))
                return fail(u"orders: the "_s + menuName + u" did not open and close"_s);
        }

        // A new order with a product that has toppings, its topping picker cancelled.
        QObject* create = find(screen, u"createButton"_s);
        if (!create || !click(create))
            return fail(u"orders: no create button"_s);
        QObject* newOrder = loaded(screen, u"newOrderLoader"_s);
        // This sheet is waited for by its "ready" property, where the other sheets are taken as
        // usable once "opened".
        if (!newOrder || !waitTrue(newOrder, "ready"))
            return fail(u"orders: the new order sheet did not open"_s);
        QObject* addProduct = waitFor(newOrder, u"addProductButton"_s);
        QObject* products = popup(newOrder, u"productPicker"_s);
        if (!addProduct || !products || !click(addProduct) || !waitTrue(products, "opened"))
            return fail(u"orders: the product picker did not open"_s);
        // The first product with toppings, else the first.
        QObject* pickerModel = products->property("model").value<QObject*>();
        QObject* results = pickerModel ? pickerModel->property("products").value<QObject*>() : nullptr;
        // The product picker can be open before its results have arrived. Going on with an empty
        // list would leave the choice below with no product to name.
        if (!results || !waitUntil([&] { return !results->property("results").toList().isEmpty(); }, 10000))
            return fail(u"orders: the product picker listed nothing"_s);
        const QVariantList found = results->property("results").toList();
        // Counts up to the first product with toppings. With five results and toppings on the
        // third, it stops at 2 and "product_2" is clicked; with toppings on none it ends at 5,
        // which is past the list, so "product_0" is clicked instead.
        qsizetype withToppings = 0;
        while (withToppings < found.size() && !found.at(withToppings).value<OrderProductRow>().hasToppings)
            ++withToppings;
        QObject* product =
            waitFor(products, u"product_"_s + QString::number(withToppings < found.size() ? withToppings : 0));
        if (!product || !click(product))
            return fail(u"orders: no product to pick"_s);
        // Picking a product has two good outcomes: a topping picker appears, or the product picker
        // closes because the product was taken at once. The wait ends on either, and its result is
        // ignored because the checks below look at what is actually there.
        QObject* toppings = nullptr;
        waitUntil(
            [&] {
                QObject* loader = find(products, u"toppingLoader"_s);
                toppings = loader ? loader->property("item").value<QObject*>() : nullptr;
                return toppings || !products->property("visible").toBool();
            },
            10000);
        if (toppings) {
            QObject* cancel = waitFor(toppings, u"cancelButton"_s);
            if (!cancel || !click(cancel))
                return fail(u"orders: the topping picker did not close"_s);
        }
        // Cancelling the toppings or picking a plain product may or may not leave the product
        // picker open, so it is closed only if it still shows. This comes before closing the new
        // order sheet that contains it.
        if (products->property("visible").toBool() && !closePopup(products))
            return fail(u"orders: the product picker did not close"_s);
        if (!closeLoaderSheet(screen, u"newOrderLoader"_s))
            return fail(u"orders: the new order sheet did not close"_s);

        // The first order's detail and its shipping sheet.
        QObject* controller = screen->property("controller").value<QObject*>();
        QObject* model = controller ? controller->property("model").value<QObject*>() : nullptr;
        auto* rows = model ? model->property("orders").value<QAbstractItemModel*>() : nullptr;
        // Same rule as for the customers: a missing controller, model or row gives an empty id, so
        // a filled id also proves that the controller used in the next line is not null.
        const QString orderId = rows ? rows->data(rows->index(0, 0), roleOf(rows, "orderId")).toString() : QString();
        if (orderId.isEmpty() || !call(controller, "select", orderId))
            return fail(u"orders: no first order"_s);
        QObject* detailStatus = waitFor(screen, u"statusMenuButton"_s);
        // Here the menu is looked up from the button's parent, while in the chats it is found
        // beneath the button itself. Searching the whole screen could meet another menu with the
        // same name.
        QObject* detailMenu = detailStatus ? popup(detailStatus->parent(), u"statusMenu"_s) : nullptr;
        if (!detailMenu || !click(detailStatus) || !waitTrue(detailMenu, "opened") || !closePopup(detailMenu))
            return fail(u"orders: the order's status menu did not open and close"_s);
        QObject* ship = waitFor(screen, u"shipButton"_s);
        if (!ship || !click(ship) || !loaderSheet(screen, u"shipSheetLoader"_s, u"orders: ship sheet"_s))
            return false;
        return true;
    }

    bool profile() {
        QObject* profile = showTab(Profile, u"profileList"_s);
        QObject* stack = find(m_main, u"profileStack"_s);
        if (!profile || !stack)
            return fail(u"profile: no profile"_s);
        // Opens a page from its row in the profile list. The page counts as arrived only when it
        // is the stack's current item and the transition is over, so that the next click does not
        // land in the middle of the animation. The test is repeated after the wait because a
        // timeout can leave some other page in the variable.
        const auto pushed = [&](const QString& row, const QString& view) -> QObject* {
            QObject* entry = waitFor(profile, row);
            if (!entry || !click(entry))
                return nullptr;
            QObject* page = nullptr;
            waitUntil(
                [&] {
                    page = stack->property("currentItem").value<QObject*>();
                    return page && page->objectName() == view && !stack->property("busy").toBool();
                },
                10000);
            return page && page->objectName() == view ? page : nullptr;
        };
        // The profile's entry chosen again: its stack goes back to the list.
        const auto pop = [&] {
            // choose() receives its argument as a QVariant, the type that untyped QML function
            // parameters have. A depth of 1 means that just the list is left; the page pointer
            // from pushed() must not be used after this.
            return invoke(m_main,
                          [main = m_main] { QMetaObject::invokeMethod(main, "choose", Q_ARG(QVariant, Profile)); }) &&
                   waitUntil([&] { return stack->property("depth").toInt() == 1 && !stack->property("busy").toBool(); },
                             10000);
        };
        // Opens and closes one sheet of a page. The sheet is looked up while still hidden, so it
        // must already exist on the page before the click.
        const auto sheetOf = [&](QObject* page, const QString& button, const QString& sheetName) {
            QObject* opener = waitFor(page, button);
            QObject* sheet = popup(page, sheetName);
            return opener && sheet && click(opener) && waitTrue(sheet, "opened") && closePopup(sheet);
        };

        // The sheet is handled before pop(), since going back to the list may destroy the page
        // that holds it.
        QObject* printers = pushed(u"printersRow"_s, u"printersView"_s);
        if (!printers || !sheetOf(printers, u"addPrinterButton"_s, u"printerEditSheet"_s) || !pop())
            return fail(u"profile: the printers and their sheet"_s);
        if (!pushed(u"notificationsRow"_s, u"notificationsView"_s) || !pop())
            return fail(u"profile: the notifications"_s);
        QObject* members = pushed(u"membersRow"_s, u"membersView"_s);
        // The page stays pushed after the invitation, as the member editor below works on the same
        // list; the pop() follows that editor.
        if (!members ||
            !waitFor(members, u"memberList"_s, [](QObject* o) { return o->property("count").toInt() > 0; }) ||
            !sheetOf(members, u"inviteButton"_s, u"inviteSheet"_s))
            return fail(u"profile: the members and the invitation"_s);
        // A colleague's row opens the member editor.
        QObject* colleague = waitFor(members, u"memberRow_*"_s, [](QObject* o) {
            // Skips the owner and people who are only invited. If the rows are an owner, an
            // invited person and a member, the third one is clicked.
            return !o->property("isOwner").toBool() && !o->property("isInvited").toBool();
        });
        QObject* memberEditor = popup(members, u"memberEditor"_s);
        if (!colleague || !memberEditor || !click(colleague) || !waitTrue(memberEditor, "opened") ||
            !closePopup(memberEditor) || !pop())
            return fail(u"profile: the member editor did not open and close"_s);
        QObject* groups = pushed(u"groupsRow"_s, u"groupsView"_s);
        if (!groups || !sheetOf(groups, u"createButton"_s, u"groupEditor"_s) || !pop())
            return fail(u"profile: the groups and the group editor"_s);

        // The call account sheet over the window, and the account deletion sheet.
        QObject* callsRow = waitFor(profile, u"callsRow"_s);
        // Looked up from the main view because this sheet lies over the whole window and is not
        // part of the profile screen.
        QObject* callInfo = popup(m_main, u"callInfoPopup"_s);
        if (!callsRow || !callInfo || !click(callsRow) || !waitTrue(callInfo, "opened") || !closePopup(callInfo))
            return fail(u"profile: the call account sheet did not open and close"_s);
        QObject* deleteRow = waitFor(profile, u"deleteAccountRow"_s);
        // The same climb as for the new field sheet: the nearest ancestor that declares
        // "deleteSheet" is the one whose property is watched from here on.
        QObject* profileView = deleteRow;
        while (profileView && !profileView->property("deleteSheet").isValid())
            profileView = profileView->parent();
        if (!profileView || !click(deleteRow))
            return fail(u"profile: no account deletion"_s);
        // The sheet exists only after the click, so the property is polled until it is set.
        // Closing is judged by that property becoming null again, not by the sheet's own
        // "visible", because the sheet pointer may be dangling by then.
        QObject* deleteSheet = nullptr;
        waitUntil([&] { return (deleteSheet = profileView->property("deleteSheet").value<QObject*>()) != nullptr; },
                  10000);
        if (!deleteSheet || !waitTrue(deleteSheet, "opened") ||
            !invoke(deleteSheet, [deleteSheet] { QMetaObject::invokeMethod(deleteSheet, "close"); }) ||
            !waitUntil([&] { return profileView->property("deleteSheet").value<QObject*>() == nullptr; }, 10000))
            return fail(u"profile: the account deletion sheet did not open and close"_s);
        return true;
    }

    // The workspace menu's switch to the shop's other workspace and back: every screen is made again.
    bool workspaces() {
        QObject* session = m_main->property("session").value<QObject*>();
        if (!session)
            return fail(u"workspaces: no session"_s);
        // Ending on "ws-own" leaves the next round in the workspace it expects. Three things must
        // hold before going on: the session has the new id, the controller is back in its shell
        // state, and a shell is actually shown. The id alone can change before the screens are
        // there.
        for (const QString& id : {u"ws-team"_s, u"ws-own"_s}) {
            if (!call(session, "selectWorkspace", id) || !waitUntil([&] {
                    return session->property("workspaceId").toString() == id &&
                           m_controller->property("state").toInt() == shellState && find(m_main, u"shell"_s) != nullptr;
                }))
                return fail(u"workspaces: no switch to "_s + id);
            m_frames.nextFrame();
        }
        return true;
    }

    // --- Steps -------------------------------------------------------------------------------------------

    QObject* showTab(int tab, const QString& screenName) {
        // Returns null when the screen does not show in time and records no failure itself, so the
        // caller has to name it. Since hidden objects do not match, a tab kept alive in the
        // background is not mistaken for the chosen one.
        if (!setProperty(m_controller, "tab", tab))
            return nullptr;
        return waitFor(m_main, screenName);
    }

    // The chat screen of the conversation once it shows messages; none (and the walk's failure) otherwise.
    QObject* openChat(QObject* inbox, const QString& id) {
        QObject* chat = call(inbox, "open", id) ? waitFor(m_main, u"chatView"_s,
                                                          [&](QObject* o) {
                                                              // The view of the previous chat has the same object
                                                              // name and may still be up. When the picture chat is
                                                              // opened after the cached one, this comparison
                                                              // rejects the old view until the new conversation is
                                                              // in place.
                                                              if (o->property("conversationId").toString() != id)
                                                                  return false;
                                                              auto* list = o->property("list").value<QObject*>();
                                                              return list && list->property("count").toInt() > 0;
                                                          })
                                                : nullptr;
        if (!chat)
            fail(u"chats: "_s + id + u" showed no messages"_s);
        return chat;
    }

    // The sheet a loader made on the last click, opened and closed again: gone with its loader's item.
    bool loaderSheet(QObject* within, const QString& loaderName, const QString& what) {
        // Records its own failure, with `what` at the front of the message, so callers can simply
        // return false.
        QObject* sheet = loaded(within, loaderName);
        if (!sheet || !waitTrue(sheet, "opened"))
            return fail(what + u" did not open"_s);
        return closeLoaderSheet(within, loaderName) || fail(what + u" did not close"_s);
    }
    QObject* loaded(QObject* within, const QString& loaderName) {
        QObject* item = nullptr;
        waitUntil(
            [&] {
                // Searched for on each poll, because the loader itself may appear only after the
                // click. The result is null when nothing was loaded in time.
                QObject* loader = find(within, loaderName);
                item = loader ? loader->property("item").value<QObject*>() : nullptr;
                return item != nullptr;
            },
            10000);
        return item;
    }
    bool closeLoaderSheet(QObject* within, const QString& loaderName) {
        // Held in a QPointer because the loader may be destroyed while the sheet closes. A
        // vanished loader counts as closed, just as an empty one does.
        const QPointer<QObject> loader = find(within, loaderName);
        QObject* sheet = loader ? loader->property("item").value<QObject*>() : nullptr;
        // Read no more once closed: its loader lets it go.
        return sheet && invoke(sheet, [sheet] { QMetaObject::invokeMethod(sheet, "close"); }) &&
               waitUntil([&] { return !loader || loader->property("item").value<QObject*>() == nullptr; }, 10000);
    }

    // Waits for "visible", not "opened": a popup stops being opened as soon as its exit transition
    // starts but stays visible until that has ended, and the next click should not come before
    // then.
    bool closePopup(QObject* popup) {
        return invoke(popup, [popup] { QMetaObject::invokeMethod(popup, "close"); }) && waitFalse(popup, "visible");
    }

    // A tap on a button: its clicked signal, as the button emits it on release.
    bool click(QObject* button) { return emitSignal(button, "clicked"); }
    // `signal` is kept as a bare pointer until the posted step runs, so it has to be a string that
    // lives that long; the callers pass literals. The same goes for `method` and `name` in the
    // helpers below.
    bool emitSignal(QObject* object, const char* signal) {
        return invoke(object, [object, signal] { QMetaObject::invokeMethod(object, signal); });
    }
    bool call(QObject* object, const char* method, const QString& argument) {
        return object && invoke(object, [object, method, argument] {
                   QMetaObject::invokeMethod(object, method, Q_ARG(QString, argument));
               });
    }
    bool call(QObject* object, const char* method) {
        return object && invoke(object, [object, method] { QMetaObject::invokeMethod(object, method); });
    }
    bool setProperty(QObject* object, const char* name, const QVariant& value) {
        return object && invoke(object, [object, name, value] { object->setProperty(name, value); });
    }
    // One step of input: handed to the event loop, then a frame drawn.
    bool invoke(QObject* context, std::function<void()> step) {
        if (!context)
            return false;
        // True means that the step was posted and a frame was waited for, not that the method
        // exists or did its work. That is why callers follow it with a wait for a visible effect.
        postStep(context, std::move(step));
        m_frames.nextFrame();
        return true;
    }

    bool waitTrue(QObject* object, const char* name) {
        // The object can be deleted while the wait lets events run. The QPointer then turns null
        // and the condition stays false until the limit, where a raw pointer would be read after
        // its deletion. A null object fails at once, without waiting.
        const QPointer<QObject> watched(object);
        return watched && waitUntil([&] { return watched && watched->property(name).toBool(); }, 10000);
    }
    // False, or the object gone (a sheet its loader lets go once closed).
    bool waitFalse(QObject* object, const char* name) {
        const QPointer<QObject> watched(object);
        // An object that was null from the start is a failure, while one that disappears during
        // the wait is a success, so the raw pointer and the QPointer are tested separately.
        return object && waitUntil([&] { return !watched || !watched->property(name).toBool(); }, 10000);
    }

    // The first shown object of that name under `from` that also passes `also`, once there is one.
    QObject* waitFor(QObject* from, const QString& name, const std::function<bool(QObject*)>& also = {}) {
        // Reassigned on each poll, so it is null after a failed wait. A null `from` can never
        // match and would use up the whole limit, which is why callers test a screen before
        // searching in it. The pointer returned is raw and should be used before the object can be
        // closed.
        QObject* found = nullptr;
        waitUntil([&] { return (found = find(from, name, also)) != nullptr; }, 10000);
        return found;
    }

    // A sheet or menu of that name, shown or not.
    static QObject* popup(QObject* from, const QString& name) { return find(from, name, {}, false); }

    // Breadth first over the object tree and the item tree together: popups hang in the one, loaders' items
    // and views' rows in the other. A name ending in "*" is a prefix.
    static QObject* find(QObject* from, const QString& name, const std::function<bool(QObject*)>& also = {},
                         bool shownOnly = true) {
        if (!from)
            return nullptr;
        // "memberRow_*" is searched for as the prefix "memberRow_"; a name without the star must
        // match in full.
        const bool prefix = name.endsWith(u'*');
        const QString wanted = prefix ? name.chopped(1) : name;
        // An object can be reached both as a child object and as a child item. The set lets it
        // into the queue once, so it is not tested twice and the search ends even if the two trees
        // lead back to each other.
        QSet<QObject*> seen{from};
        std::deque<QObject*> queue{from};
        while (!queue.empty()) {
            QObject* object = queue.front();
            queue.pop_front();
            const QString objectName = object->objectName();
            // The starting object is tested too. One that has the right name but is hidden or
            // refused by `also` is not returned, yet its children are still searched, so a later
            // match is not lost.
            if ((prefix ? objectName.startsWith(wanted) : objectName == wanted) && (!shownOnly || isShown(object)) &&
                (!also || also(object)))
                return object;
            const auto visit = [&](QObject* child) {
                if (child && !seen.contains(child)) {
                    seen.insert(child);
                    queue.push_back(child);
                }
            };
            for (QObject* child : object->children())
                visit(child);
            if (auto* item = qobject_cast<QQuickItem*>(object)) {
                for (QQuickItem* child : item->childItems())
                    visit(child);
            }
        }
        return nullptr;
    }

    // Turns a role's name into the number that data() needs. An unknown name gives the display
    // role, so a renamed role shows up as an empty or wrong value, not as an error here.
    static int roleOf(const QAbstractItemModel* model, const QByteArray& name) {
        const QHash<int, QByteArray> roles = model->roleNames();
        for (auto it = roles.cbegin(); it != roles.cend(); ++it) {
            if (it.value() == name)
                return it.key();
        }
        return Qt::DisplayRole;
    }

    bool fail(const QString& what) {
        // Keeping the first reason lets a precise message from an inner helper survive a more
        // general one from its caller.
        if (m_failure.isEmpty())
            m_failure = what;
        return false;
    }

    // The three references are not owned and must outlive the walk; runSoak() declares their
    // objects before it.
    QQmlApplicationEngine& m_engine;
    QQuickWindow& m_window;
    FrameClock& m_frames;
    // Both belong to the app and stay null until signedIn() has found them. They are kept as raw
    // pointers for the whole soak, so the main view and its controller have to live that long.
    QObject* m_main = nullptr;
    QObject* m_controller = nullptr;
    QString m_failure;
};

} // namespace

int runSoak(int argc, char** argv, int rounds) {
    // Comes before the application object so that the objects it makes are counted from their
    // creation. Started later, the count would miss those creations but still see the deletions.
    countObjects();
    QGuiApplication app(argc, argv);
    // Qt builds its standard data and cache paths from these two names, so they are set before the
    // app below is given its cache directory.
    QGuiApplication::setApplicationName(u"Marovelle"_s);
    QGuiApplication::setOrganizationName(u"Marovelle"_s);

    fakes::MemorySecretStore keyring;
    // The session goes into the store before the app is built, so that the app finds it there when
    // it starts. The store is declared first and so destroyed last, as the app holds a pointer to
    // it.
    keyring.entries.insert(RestIdentityClient::secretKey(), QByteArray::fromBase64(qgetenv("MAROVELLE_BENCH_SESSION")));
    MarovelleApp marovelle(MarovelleApp::Bundle{QUrl(qEnvironmentVariable("MAROVELLE_BENCH_API")),
                                                qEnvironmentVariable("MAROVELLE_BENCH_IDENTITY"), MonitoringConfig{},
                                                MediaDiskCache::defaultDirectory(), &keyring, std::nullopt});
    // Declared after the app, so it is destroyed before it: the QML objects go while the app they
    // may refer to still exists.
    QQmlApplicationEngine engine;
    // What the walk made the QML engine say (each also goes to standard error, as in the app).
    qsizetype warnings = 0;
    // Connected before the window is loaded, so warnings from loading count as well. One signal
    // can carry several errors, so the list's size is added, not 1.
    QObject::connect(&engine, &QQmlEngine::warnings, &engine,
                     [&warnings](const QList<QQmlError>& errors) { warnings += errors.size(); });
    if (!marovelle.showWindow(engine) || engine.rootObjects().isEmpty())
        return 1;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
    if (!window)
        return 1;
    FrameClock frames(*window);
    Walk walk(engine, *window, frames);
    if (!walk.signedIn()) {
        std::fprintf(stderr, "soak: %s\n", qPrintable(walk.failure()));
        return 1;
    }
    // The baseline is settled exactly as the rounds are; otherwise what start-up left behind would
    // make round 0 too high and hide later growth.
    walk.settleRound();
    const Memory start = readMemory();
    // The fields are the round number, resident memory, proportional memory and live objects,
    // separated by spaces. Later rounds use the same order, so a line can be compared directly
    // with this one.
    sendLine("@round 0 " + QByteArray::number(start.rss) + ' ' + QByteArray::number(start.pss) + ' ' +
             QByteArray::number(liveObjects()));
    // With `rounds` at 0 the body is skipped, and the output is just the baseline, the warnings
    // and the end line.
    for (int round = 1; round <= rounds; ++round) {
        // A failed round sends no reading, since sheets may still be open and would distort it.
        // The lines of the rounds before it have already gone out.
        if (!walk.round()) {
            std::fprintf(stderr, "soak: round %d: %s\n", round, qPrintable(walk.failure()));
            return 1;
        }
        walk.settleRound();
        const Memory memory = readMemory();
        sendLine("@round " + QByteArray::number(round) + ' ' + QByteArray::number(memory.rss) + ' ' +
                 QByteArray::number(memory.pss) + ' ' + QByteArray::number(liveObjects()));
    }
    sendLine("@warnings " + QByteArray::number(warnings));
    // Sent only after the last round has succeeded, so a reader can tell a finished soak from one
    // that broke off.
    sendLine("@done");
    return 0;
}

} // namespace marovelle::bench
