/*
 * Decides from the given configuration whether crash reporting runs, and routes error reports into
 * the client. start() checks the endpoint, starts the client with hooks that strip queries, and
 * then installs the sink that turns a report into a captureError() call. setUser() later changes
 * the user and workspace tag that following events copy. The sink keeps only a weak reference, so
 * reports do nothing once the client is gone.
 */
#include "monitoring.h"

#include "config/appinfo.h"
#include "crashreportclient.h"
#include "formatting/graphemes.h"
#include "foundation/errorreporting.h"
#include "foundation/loopbackhost.h"
#include "monitoringlogging.h"


using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

// The extras keys that become searchable tags; every key still travels in the "app" context.
const QStringList kTagKeys{u"where"_s, u"path"_s, u"status"_s, u"type"_s};

constexpr int kFingerprintLength = 60;

// Events carry user and workspace ids and error texts: they travel encrypted, except to a collector on
// this machine (local runs and tests).
bool isAcceptableEndpoint(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == u"https"_s)
        return true;
    if (url.scheme() != u"http"_s)
        return false;
    return isLoopbackHost(url.host());
}

} // namespace

MonitoringConfig MonitoringConfig::fromBuild()
{
    // All three fields are set here, so a value the build left blank arrives as an empty string,
    // which is why start() tests for empty as well as absent.
    return MonitoringConfig{QString::fromUtf16(appinfo::crashEndpoint), QString::fromUtf16(appinfo::shortVersion),
                            QString::fromUtf16(appinfo::buildNumber)};
}

QString Monitoring::releaseName(const MonitoringConfig& config)
{
    // Version 1.4.0 with build 27 ends in "@1.4.0+27"; with both absent the ending is "@0+0".
    return QString::fromUtf16(applicationId) + u'@' + config.shortVersion.value_or(u"0"_s) + u'+' +
           config.buildNumber.value_or(u"0"_s);
}

QString Monitoring::stripQuery(const QString& text)
{
    // Everything from the first "?" goes, even at the very start: "?token=…" must not survive as "token=…".
    const qsizetype question = text.indexOf(u'?');
    return question < 0 ? text : text.left(question);
}

bool Monitoring::start(const std::shared_ptr<CrashReportClient>& client, const MonitoringConfig& config)
{
    if (!client || !config.endpoint || config.endpoint->isEmpty())
        return false;
    // Strict parsing makes a malformed address invalid, so the check below refuses it instead of
    // using a repaired guess.
    const QUrl endpoint(*config.endpoint, QUrl::StrictMode);
    if (!isAcceptableEndpoint(endpoint)) {
        qCWarning(lcMonitoring) << "crash reporting stays off: the endpoint must be an https URL";
        return false;
    }

    CrashReportOptions options;
    options.endpoint = endpoint;
    options.environment = u"production"_s;
    options.releaseName = releaseName(config);
    options.maxBreadcrumbs = 100;
    options.beforeBreadcrumb = [](CrashBreadcrumb crumb) {
        const auto url = crumb.data.constFind(u"url"_s);
        if (url != crumb.data.constEnd() && url->typeId() == QMetaType::QString)
            crumb.data.insert(u"url"_s, stripQuery(url->toString()));
        return crumb;
    };
    options.beforeSend = [](CrashEvent event) {
        if (event.request && !event.request->url.isEmpty()) {
            event.request->url = stripQuery(event.request->url);
            event.request->queryString.reset();
        }
        return event;
    };
    client->start(std::move(options));

    // Installed after the client has started, since captureError() drops anything that comes
    // earlier.
    ErrorReporting::install([weak = std::weak_ptr<CrashReportClient>(client)](
                                const std::exception* error, const QString& message, const Extras& extras) {
        const auto reporter = weak.lock();
        if (!reporter)
            return;
        std::optional<ReportedMessage> warning;
        if (!error)
            warning.emplace(message);
        // Both branches are lvalues that bind to std::exception without a copy, so a warning keeps
        // ReportedMessage as its dynamic type. The callback runs before captureError() returns,
        // which makes capturing by reference valid.
        reporter->captureError(error ? *error : *warning, [&](CrashScope& scope) {
            QVariantMap app;
            for (auto it = extras.begin(); it != extras.end(); ++it)
                app.insert(it.key(), it.value());
            scope.setContext(u"app"_s, app);
            for (const QString& key : kTagKeys) {
                if (const auto value = extras.constFind(key); value != extras.constEnd())
                    scope.setTag(key, *value);
            }
            // Warnings with the same cut message and type share a fingerprint; errors leave level
            // and fingerprint as the scope had them.
            if (!error) {
                scope.setLevel(CrashLevel::Warning);
                scope.setFingerprint({graphemes::cut(message, kFingerprintLength), extras.value(u"type"_s)});
            }
        });
    });
    return true;
}

void Monitoring::setUser(CrashReportClient& client, const std::optional<QString>& userId,
                         const std::optional<QString>& workspaceId)
{
    if (!client.isRunning())
        return;
    if (!userId) {
        client.setUser(std::nullopt);
        return;
    }
    client.setUser(CrashUser{*userId});
    // The "-" replaces the tag of the workspace selected before, which would otherwise stay on
    // later events.
    client.configureScope(
        [&](CrashScope& scope) { scope.setTag(u"workspace"_s, workspaceId.value_or(u"-"_s)); });
}

} // namespace marovelle
