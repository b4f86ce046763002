#pragma once

#include <QString>

#include <exception>
#include <memory>
#include <optional>

namespace marovelle {

class CrashReportClient;

// The bundle information crash reporting reads.
struct MonitoringConfig {
    std::optional<QString> endpoint; // absent or empty: reporting is off
    std::optional<QString> shortVersion;
    std::optional<QString> buildNumber;

    // What the build wrote into config/appinfo.h.
    static MonitoringConfig fromBuild();
};

// A message-only report (a warning) carried as an error, so that it is captured like one.
class ReportedMessage final : public std::exception {
public:
    explicit ReportedMessage(QString text) : m_text(std::move(text)), m_utf8(m_text.toUtf8()) {}
    const QString& text() const { return m_text; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_text;
    QByteArray m_utf8;
};

// Connects the program to crash reporting: starts the client at launch when an endpoint is configured,
// makes every ErrorReporting report an event with searchable tags, strips URL queries (signatures, tokens)
// from breadcrumbs and requests before they leave, and puts the signed-in user and workspace on later
// events. Without an endpoint nothing is started, no sink is installed and every report is discarded.
class Monitoring {
public:
    // The application's reverse-DNS identifier, the first part of every release name.
    static constexpr char16_t applicationId[] = u"vn.marovelle.desktop";

    // Called once at start-up, before the session exists. Returns whether reporting is on. The sink holds
    // the client weakly; the caller keeps it alive for the rest of the run (and uninstalls the sink with
    // ErrorReporting::install({}) before it ever destroys it).
    static bool start(const std::shared_ptr<CrashReportClient>& client, const MonitoringConfig& config);

    // On each workspace selection: sets the user (id only) and the "workspace" tag ("-" without one); with
    // no user id, clears the user and leaves the tag as it was. Does nothing while reporting is off.
    static void setUser(CrashReportClient& client, const std::optional<QString>& userId,
                        const std::optional<QString>& workspaceId);

    // "identifier@version+build", "0" standing for a missing version or build.
    static QString releaseName(const MonitoringConfig& config);

    // The text before the first "?": a URL loses its query and whatever follows it. A text without "?"
    // stays whole.
    static QString stripQuery(const QString& text);

    Monitoring() = delete;
};

} // namespace marovelle
