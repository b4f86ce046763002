/*
 * Passes dial requests on to the requester from the QML engine's services, and carries hotline
 * claims from a call list to the call engine. A claim stores its display name first and then
 * starts; the list's claimed signal later finds that name by call id and has the engine answer.
 */
#include "calldialer.h"

#include "calls/callengine.h"
#include "calls/callnumber.h"
#include "calls/callrequester.h"
#include "calls/callsviewmodel.h"
#include "engine/engineservices.h"

CallDialer::CallDialer(marovelle::CallRequester* requester, QQmlEngine* engine, QObject* parent)
    : QObject(parent), m_requester(requester), m_qmlEngine(engine)
{
}

CallDialer* CallDialer::create(QQmlEngine* engine, QJSEngine*)
{
    return new CallDialer(EngineServices::of(engine).callRequester, engine, nullptr);
}

marovelle::CallEngine* CallDialer::engine() const
{
    return m_qmlEngine ? EngineServices::of(m_qmlEngine.data()).callEngine : nullptr;
}

bool CallDialer::canDial(const QString& phone) const
{
    return m_requester && marovelle::CallNumber::dialable(phone).has_value();
}

void CallDialer::requestCall(const QString& phone, const QString& name)
{
    if (canDial(phone))
        m_requester->requestCall(phone, name);
}

QString CallDialer::pretty(const QString& number)
{
    return marovelle::CallNumber::pretty(number);
}

void CallDialer::claimAndAnswer(marovelle::CallsViewModel* model, const QString& callId, const QString& name)
{
    if (!model)
        return;
    // A list's key in m_claimNames also marks it as connected: two claims on one list store two
    // names but share one connection.
    if (!m_claimNames.contains(model)) {
        // One answer per granted claim, whichever screen asked; the list and this object outlive the screens.
        connect(model, &marovelle::CallsViewModel::claimed, this, [this, model](const marovelle::ClaimedCall& call) {
            const QString name = m_claimNames.value(model).value(call.id, call.customerName.value_or(QString()));
            if (marovelle::CallEngine* engine = this->engine())
                engine->answer(call, name);
        });
        // The key is a bare address, so a stale entry would leave a later list at the same address
        // unconnected.
        connect(model, &QObject::destroyed, this, [this, model] { m_claimNames.remove(model); });
    }
    // Stored before the claim starts, so the name is there however soon the grant arrives.
    // Claiming the same id again replaces it.
    m_claimNames[model].insert(callId, name);
    model->startClaim(callId);
}
