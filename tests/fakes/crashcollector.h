#pragma once

#include "fakeservice.h"

#include <QJsonObject>
#include <QList>
#include <QUrl>

namespace marovelle::fakes {

// A crash-report collector on the fake service: accepts every JSON event posted to its path (202) and keeps
// it, so tests see exactly what would have left the process.
class CrashCollector {
public:
    explicit CrashCollector(FakeService& service, QString path = QStringLiteral("/crash/events"));

    QUrl endpoint() const;
    // The events received so far, in arrival order; bodies that are no JSON object are kept as {}.
    QList<QJsonObject> events() const;
    bool waitForEvents(int count, int timeoutMs = 30000) const;

private:
    FakeService& m_service;
    QString m_path;
};

} // namespace marovelle::fakes
