#include "calldialer.h"

#include "calls/callnumber.h"
#include "calls/callrequester.h"
#include "engine/engineservices.h"

CallDialer::CallDialer(marovelle::CallRequester* requester, QObject* parent)
    : QObject(parent), m_requester(requester)
{
}

CallDialer* CallDialer::create(QQmlEngine* engine, QJSEngine*)
{
    return new CallDialer(EngineServices::of(engine).callRequester, nullptr);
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
