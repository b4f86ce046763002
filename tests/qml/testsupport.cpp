#include "testsupport.h"

#include "theme/symbolicons.h"

#include <QCoreApplication>
#include <QDir>
#include <QInputMethodEvent>
#include <QQuickItem>

using namespace Qt::Literals::StringLiterals;

void TestSupport::sendPreedit(QQuickItem* item, const QString& text)
{
    if (!item)
        return;
    QInputMethodEvent event(text, {QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, int(text.size()), 1)});
    QCoreApplication::sendEvent(item, &event);
}

QStringList TestSupport::symbolNames()
{
    return marovelle::SymbolIcons::symbols();
}

QString TestSupport::screenshotPath(const QString& name)
{
    const QString folder = QStringLiteral(MAROVELLE_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    return folder + u'/' + name + u".png"_s;
}
