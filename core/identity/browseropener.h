#pragma once

#include <QUrl>

namespace marovelle {

// Shows an authorization page to the user. The desktop opens the default browser; tests follow the page's
// redirect themselves.
class BrowserOpener {
public:
    virtual ~BrowserOpener() = default;
    // False when no browser could be started.
    virtual bool open(const QUrl& url) = 0;
};

class DesktopBrowserOpener final : public BrowserOpener {
public:
    bool open(const QUrl& url) override;
};

} // namespace marovelle
