#include "plugincallpage.h"

#include "builtplugin.h"

namespace {

// The page maker of the plugin, loaded at the first call and kept to the end of the process (the web engine
// cannot be unloaded); null when the plugin cannot be loaded.
CallWebPageMaker* pageMaker()
{
    static CallWebPageMaker* const maker =
        qobject_cast<CallWebPageMaker*>(loadBuiltPlugin(QStringLiteral(MAROVELLE_CALL_PAGE_PLUGIN)));
    return maker;
}

} // namespace

PluginCallPage::PluginCallPage(std::function<bool()> mayRecord, QObject* parent) : marovelle::CallPage(parent)
{
    if (CallWebPageMaker* maker = pageMaker())
        m_page = maker->makePage(*this, std::move(mayRecord));
}

PluginCallPage::~PluginCallPage() = default;

bool PluginCallPage::loadPlugin()
{
    return pageMaker() != nullptr;
}

void PluginCallPage::load(const QString& html, const QUrl& baseUrl)
{
    if (m_page)
        m_page->load(html, baseUrl);
    else
        // As a failed load reports, after the caller has connected.
        QMetaObject::invokeMethod(this, [this] { Q_EMIT broken(); }, Qt::QueuedConnection);
}

void PluginCallPage::run(const QString& command)
{
    if (m_page)
        m_page->run(command);
}

QUrl PluginCallPage::currentUrl() const
{
    return m_page ? m_page->currentUrl() : QUrl();
}
