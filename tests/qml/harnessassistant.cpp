// The chat menus' and the assistant's part of the shell harness: scripted replies and request bodies.

#include "shellharness.h"

using namespace Qt::StringLiterals;
using marovelle::fakes::FakeReply;

void ShellHarness::serve(const QString& method, const QString& path, int status, const QString& body)
{
    m_service.on(method.toUtf8(), path, FakeReply::json(status, body.toUtf8()));
}

QString ShellHarness::lastBody(const QString& method, const QString& pathPattern) const
{
    // An empty string means either that no request matched or that the last one had no body;
    // requestCount() tells the two apart.
    const auto requests = m_service.requestsTo(method.toUtf8(), pathPattern);
    return requests.isEmpty() ? QString() : QString::fromUtf8(requests.last().body);
}

void ShellHarness::serveAssistant(const QString& channelsJson, const QString& answerJson)
{
    serve(u"GET"_s, u"/api/assistant/channels"_s, 200, channelsJson);
    // The question is accepted under a fixed id, but the route below matches any id, so whichever
    // request is polled gets answerJson from the first poll on.
    serve(u"POST"_s, u"/api/assistant/ask"_s, 200, uR"({"request_id":"r-chat"})"_s);
    serve(u"GET"_s, u"/api/assistant/requests/*"_s, 200, answerJson);
}
