#pragma once

#include <QList>
#include <QQmlNetworkAccessManagerFactory>
#include <QUrl>

#include <memory>

class QQmlEngine;

// The network as the QML of an engine sees it: there is none. Every manager this factory makes refuses each
// request before anything leaves the process, so no rich text, Image, Loader or XMLHttpRequest reaches a host,
// whatever address a text from outside or a binding names. The module's own files (qrc:, file:) and image
// providers are read without a network manager and load as before. Remote pictures reach the screen only
// through CachedImage and the media cache's own manager; the call page's web engine has its own profile.
//
// It keeps the last addresses it refused, so that a test sees what QML asked for. It must outlive the engines
// it is installed on (they make managers from their loader threads for as long as they live); a manager that
// outlives it stays harmless.
class OfflineNetworkFactory final : public QQmlNetworkAccessManagerFactory {
public:
    static constexpr qsizetype keptAddresses = 64;

    OfflineNetworkFactory();
    ~OfflineNetworkFactory() override;
    OfflineNetworkFactory(const OfflineNetworkFactory&) = delete;
    OfflineNetworkFactory& operator=(const OfflineNetworkFactory&) = delete;

    // Sets this factory on `engine`, before its first QML file loads.
    void install(QQmlEngine& engine);
    // The factory installed on `engine`; null when it has another or none.
    static OfflineNetworkFactory* of(QQmlEngine* engine);

    // Any thread.
    QNetworkAccessManager* create(QObject* parent) override;

    struct Refusals {
        QList<QUrl> last; // oldest first, at most `keptAddresses`
        qint64 count = 0; // all refused so far
    };
    // What was refused so far. Any thread.
    Refusals refusals() const;

private:
    struct Log;
    std::shared_ptr<Log> m_log;
};
