/*
 * Turns a symbol name and a colour into a parsed SVG and paints it over the item. The setters and
 * the end of QML's construction lead to reload(), which borrows a renderer from the table in
 * shared(). That table is filled on demand through coloredSvg() and resourcePath(), so paint()
 * itself touches no file.
 */
#include "symbolicon.h"

#include "theme/symbolicons.h"

#include <QFile>
#include <QHash>
#include <QLoggingCategory>
#include <QPainter>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcIcons, "marovelle.icons")

SymbolIcon::SymbolIcon(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setImplicitSize(16, 16);
}

SymbolIcon::~SymbolIcon() = default;

QString SymbolIcon::resourcePath(const QString& name)
{
    const QString file = marovelle::SymbolIcons::fileName(name);
    return file.isEmpty() ? QString() : u":/marovelle/icons/"_s + file + u".svg"_s;
}

QByteArray SymbolIcon::coloredSvg(const QString& name, const QColor& color)
{
    const QString path = resourcePath(name);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    // SVG has no notion of our colour, so it is written in. The alpha is the painter's to apply (an opacity), as
    // SVG colours carry none.
    QByteArray svg = file.readAll();
    svg.replace("currentColor", color.name(QColor::HexRgb).toLatin1());
    return svg;
}

QSvgRenderer* SymbolIcon::shared(const QString& name, const QColor& color)
{
    // Entries are never removed, and each renderer is held by pointer, so the raw pointers given
    // to items stay good while the table grows.
    static QHash<QString, std::shared_ptr<QSvgRenderer>> loaded;
    // Opaque black "phone.fill" has the key "phone.fill|#ff000000". Colours that differ only in
    // alpha get entries of their own, though their SVG text is the same.
    const QString key = name + u'|' + color.name(QColor::HexArgb);
    if (auto found = loaded.constFind(key); found != loaded.cend())
        return found->get();
    std::shared_ptr<QSvgRenderer> renderer;
    if (const QByteArray svg = coloredSvg(name, color); !svg.isEmpty()) {
        renderer = std::make_shared<QSvgRenderer>(svg);
        renderer->setAspectRatioMode(Qt::KeepAspectRatio);
        if (!renderer->isValid())
            renderer.reset();
    }
    // A null result is stored too, so a symbol that failed is not read and parsed again for the
    // next item.
    loaded.insert(key, renderer);
    return renderer.get();
}

void SymbolIcon::setName(const QString& name)
{
    if (m_name == name)
        return;
    m_name = name;
    reload();
    Q_EMIT nameChanged();
}

void SymbolIcon::setColor(const QColor& color)
{
    if (m_color == color)
        return;
    m_color = color;
    reload();
    Q_EMIT colorChanged();
}

void SymbolIcon::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    reload();
}

void SymbolIcon::reload()
{
    // Made from QML, the item takes its name and colour one after the other: the symbol is picked once both are
    // in.
    if (!isComponentComplete())
        return;
    // Taken before the renderer is cleared, so that going from one drawable symbol to another
    // emits no validChanged.
    const bool wasValid = isValid();
    m_renderer = nullptr;
    if (!m_name.isEmpty()) {
        m_renderer = shared(m_name, m_color);
        if (!m_renderer) {
            if (resourcePath(m_name).isEmpty())
                qCWarning(lcIcons) << "no icon for symbol" << m_name;
            else
                qCWarning(lcIcons) << "icon of symbol" << m_name << "does not render";
        }
    }
    if (wasValid != isValid())
        Q_EMIT validChanged();
    // Needed without a renderer as well: the repaint is what removes the previous symbol.
    update();
}

void SymbolIcon::paint(QPainter* painter)
{
    if (!m_renderer)
        return;
    // For #80ff0000 the SVG holds #ff0000 and the opacity here is 128/255, about 0.5.
    painter->setOpacity(m_color.alphaF());
    m_renderer->render(painter, QRectF(0, 0, width(), height()));
}
