#include "plugincallpage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPluginLoader>

Q_LOGGING_CATEGORY(lcCallPagePlugin, "marovelle.calls.page")

using namespace Qt::StringLiterals;

namespace {

// The page maker of the plugin, loaded at the first call and kept to the end of the process (the web engine
// cannot be unloaded); null when the plugin cannot be loaded.
CallWebPageMaker* pageMaker()
{
    static CallWebPageMaker* const maker = [] () -> CallWebPageMaker* {
        const QString fileName = QFileInfo(QStringLiteral(MAROVELLE_CALL_PAGE_PLUGIN)).fileName();
        const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(fileName);
        QString errors;
        for (const QString& path : {beside, QStringLiteral(MAROVELLE_CALL_PAGE_PLUGIN)}) {
            if (!QFileInfo::exists(path))
                continue;
            QPluginLoader loader(path);
            if (auto* made = qobject_cast<CallWebPageMaker*>(loader.instance()))
                return made;
            errors += loader.errorString() + u"; "_s;
        }
        qCWarning(lcCallPagePlugin).noquote() << "the call page plugin" << fileName << "cannot be loaded:"
                                              << (errors.isEmpty() ? u"not found"_s : errors);
        return nullptr;
    }();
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
