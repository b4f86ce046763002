/*
 * Backs QML tests with static helpers that act on Qt or the app directly, and with others that
 * script a server started in the constructor. Each serve call registers a GET reply and returns
 * the base URL joined to the path as plain text. Test images come from picture(), whether sent as
 * PNG over HTTP or put straight into the image memory.
 */
#include "testsupport.h"

#include "media/imagememory.h"
#include "theme/symbolicons.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QInputMethodEvent>
#include <QPainter>
#include <QQuickWindow>
#include <QSignalSpy>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;
using marovelle::fakes::FakeReply;

TestSupport::TestSupport(QObject* parent)
    : QObject(parent)
{
    m_server.start();
}

void TestSupport::sendPreedit(QQuickItem* item, const QString& text)
{
    if (!item)
        return;
    // The cursor attribute starts at the text's length, so "abc" puts it at 3, after the last
    // character; length 1 keeps it visible. No commit string is set, so the text stays a
    // composition.
    QInputMethodEvent event(text, {QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, int(text.size()), 1)});
    QCoreApplication::sendEvent(item, &event);
}

QStringList TestSupport::symbolNames()
{
    return marovelle::SymbolIcons::symbols();
}

bool TestSupport::nextFrame(QQuickItem* item)
{
    QQuickWindow* window = item ? item->window() : nullptr;
    if (!window)
        return false;
    // The spy is connected before update() so that the requested frame cannot be missed. Without
    // update() an idle window might draw nothing, and the wait would end false after 30 seconds.
    QSignalSpy frames(window, &QQuickWindow::frameSwapped);
    window->update();
    return frames.wait(30000);
}

QString TestSupport::screenshotPath(const QString& name)
{
    const QString folder = QStringLiteral(MAROVELLE_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    return folder + u'/' + name + u".png"_s;
}

QString TestSupport::minutesAgo(double minutes)
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime midnight(now.date(), QTime(0, 0));
    const qint64 sinceMidnight = midnight.msecsTo(now);
    double back = minutes * 60000;
    // Kept within today: beyond half the time since midnight, the rest is squeezed into the other half, still
    // further back the more minutes (so that the order of a test's times never changes near midnight).
    const double half = double(sinceMidnight) / 2;
    // At 00:10 half is 300000 ms. 2 minutes stays as it is, giving 00:08; 20 minutes becomes
    // 300000 + 300000 * (1 - exp(-3)), about 585000 ms, giving roughly 00:00:15. The max() avoids
    // dividing by zero exactly at midnight.
    if (back > half)
        back = half + half * (1 - std::exp(-(back - half) / std::max(half, 1.0)));
    return now.addMSecs(-qint64(back)).toUTC().toString(Qt::ISODateWithMs);
}

QImage TestSupport::picture(const QColor& colour, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    // Integer division sets the band: height 100 darkens rows 0 to 32, and a height below 3 gets
    // no band.
    painter.fillRect(QRect(0, 0, width, height / 3), colour.darker(160));
    return image;
}

QString TestSupport::servePicture(const QString& path, const QColor& colour, int width, int height)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture(colour, width, height).save(&buffer, "PNG");
    m_server.on("GET", path, FakeReply{200, png, {{"Content-Type", "image/png"}}, 0, FakeReply::Behaviour::Respond});
    return m_server.baseUrl().toString() + path;
}

QString TestSupport::serveReply(const QString& path, int status, const QString& body)
{
    m_server.on("GET", path, FakeReply{status, body.toUtf8(), {}, 0, FakeReply::Behaviour::Respond});
    return m_server.baseUrl().toString() + path;
}

QString TestSupport::serveNothing(const QString& path)
{
    m_server.on("GET", path, FakeReply::never());
    return m_server.baseUrl().toString() + path;
}

int TestSupport::requestCount(const QString& path) const
{
    return int(m_server.requestsTo("GET", path).size());
}

void TestSupport::putInMemory(const QString& url, const QColor& colour, int width, int height, QSize fit)
{
    // The picture is stored at width by height; fit is only passed along and scales nothing here.
    marovelle::ImageMemory::shared().set(picture(colour, width, height), QUrl(url), fit);
}
