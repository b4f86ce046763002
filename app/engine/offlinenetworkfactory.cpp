#include "offlinenetworkfactory.h"

#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QQmlEngine>

#include <functional>

using namespace Qt::Literals::StringLiterals;

struct OfflineNetworkFactory::Log {
    mutable QMutex mutex;
    Refusals refusals;

    void note(const QUrl& url)
    {
        const QMutexLocker lock(&mutex);
        if (refusals.last.size() == keptAddresses)
            refusals.last.removeFirst();
        refusals.last.append(url);
        ++refusals.count;
    }
};

namespace {

// A reply that ends in an error without having sent anything. Its signals come from the event loop, after the
// caller has connected to them, as those of a reply that went out do.
class RefusedReply final : public QNetworkReply {
public:
    RefusedReply(QNetworkAccessManager::Operation operation, const QNetworkRequest& request, QObject* parent)
        : QNetworkReply(parent)
    {
        setOperation(operation);
        setRequest(request);
        setUrl(request.url());
        open(QIODevice::ReadOnly | QIODevice::Unbuffered); // before the error: opening clears its text
        setError(ContentAccessDenied, u"QML reaches no network"_s);
        setFinished(true);
        QMetaObject::invokeMethod(
            this,
            [this] {
                Q_EMIT errorOccurred(error());
                Q_EMIT finished();
            },
            Qt::QueuedConnection);
    }

    void abort() override {}
    qint64 bytesAvailable() const override { return 0; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
};

// Every way a manager sends (get, post, a connection made ahead, a custom verb) ends in createRequest().
class OfflineManager final : public QNetworkAccessManager {
public:
    OfflineManager(std::function<void(const QUrl&)> note, QObject* parent)
        : QNetworkAccessManager(parent), m_note(std::move(note))
    {
    }

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request, QIODevice*) override
    {
        m_note(request.url());
        return new RefusedReply(operation, request, this);
    }

private:
    std::function<void(const QUrl&)> m_note; // shares the factory's log, which may go first
};

} // namespace

OfflineNetworkFactory::OfflineNetworkFactory() : m_log(std::make_shared<Log>()) {}

OfflineNetworkFactory::~OfflineNetworkFactory() = default;

void OfflineNetworkFactory::install(QQmlEngine& engine)
{
    engine.setNetworkAccessManagerFactory(this);
}

OfflineNetworkFactory* OfflineNetworkFactory::of(QQmlEngine* engine)
{
    return engine ? dynamic_cast<OfflineNetworkFactory*>(engine->networkAccessManagerFactory()) : nullptr;
}

QNetworkAccessManager* OfflineNetworkFactory::create(QObject* parent)
{
    return new OfflineManager([log = m_log](const QUrl& url) { log->note(url); }, parent);
}

OfflineNetworkFactory::Refusals OfflineNetworkFactory::refusals() const
{
    const QMutexLocker lock(&m_log->mutex);
    return m_log->refusals;
}
