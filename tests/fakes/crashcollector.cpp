/*
 * Turns a path of the fake service into a crash-report endpoint and reads back what was posted
 * there. It keeps no events itself: each call queries the service's recorded requests, so the
 * service must outlive the collector.
 */
#include "crashcollector.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>

namespace marovelle::fakes {

CrashCollector::CrashCollector(FakeService& service, QString path) : m_service(service), m_path(std::move(path))
{
    m_service.on("POST", m_path, FakeReply::json(202, R"({"id":"accepted"})"));
}

QUrl CrashCollector::endpoint() const
{
    QUrl url = m_service.baseUrl();
    url.setPath(m_path);
    return url;
}

QList<QJsonObject> CrashCollector::events() const
{
    QList<QJsonObject> out;
    for (const RecordedRequest& request : m_service.requestsTo("POST", m_path))
        out.append(request.jsonBody());
    return out;
}

bool CrashCollector::waitForEvents(int count, int timeoutMs) const
{
    QElapsedTimer timer;
    timer.start();
    // Spins the event loop in slices of up to 20 ms.
    while (events().size() < count && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return events().size() >= count;
}

} // namespace marovelle::fakes
