#pragma once

#include "calls/callpage.h"
#include "calls/callwebpage.h"

#include <functional>
#include <memory>

// The desktop app's call page: the web engine page of the call page plugin (calls/webengine/), which the first
// page loads, so that the web engine comes into the process with the first call and not at start. The plugin
// is looked for beside the executable, then where the build put it. Without it a page reports itself broken
// when loaded, and the call ends with the connection error.
class PluginCallPage : public marovelle::CallPage, private CallWebPageEvents {
    Q_OBJECT

public:
    // `mayRecord` is asked whenever the page wants the microphone.
    explicit PluginCallPage(std::function<bool()> mayRecord, QObject* parent = nullptr);
    ~PluginCallPage() override;

    void load(const QString& html, const QUrl& baseUrl) override;
    void run(const QString& command) override;
    QUrl currentUrl() const override;

    // Loads the plugin once for the process; whether its page maker is there.
    static bool loadPlugin();

private:
    void pageReady() override { Q_EMIT loaded(); }
    void scriptEvent(const QVariantMap& event) override { Q_EMIT pageEvent(event); }
    void pageBroken() override { Q_EMIT broken(); }

    std::unique_ptr<CallWebPage> m_page;
};
