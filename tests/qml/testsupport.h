#pragma once

#include "fakes/fakeservice.h"

#include <QColor>
#include <QObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QStringList>

// What the QML tests need that QML itself cannot do: input method events, the symbol table, a place for
// screenshots, and remote pictures served by a real HTTP server on loopback.
class TestSupport : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit TestSupport(QObject* parent = nullptr);

    // Shows text as an input method's unfinished composition in the item, as an input method would.
    Q_INVOKABLE static void sendPreedit(QQuickItem* item, const QString& text);
    // Every symbol name of the symbol table.
    Q_INVOKABLE static QStringList symbolNames();
    // Waits until the item's window has drawn a new frame; touch moves reach the items once a frame.
    Q_INVOKABLE static bool nextFrame(QQuickItem* item);
    // A PNG path under the build folder's screenshots folder (created on demand); never in the sources.
    Q_INVOKABLE static QString screenshotPath(const QString& name);
    // An ISO time `minutes` before now, kept within today: just after local midnight a message of a few
    // minutes ago would fall on yesterday and bring a day label a test does not expect. Within today the
    // order stays that of the minutes (more minutes, earlier).
    Q_INVOKABLE static QString minutesAgo(double minutes);

    // Serves a PNG of one colour (a darker band across its top third, so that orientation shows) at the
    // path; returns its URL.
    Q_INVOKABLE QString servePicture(const QString& path, const QColor& colour, int width, int height);
    // Serves a fixed status and body at the path; returns its URL.
    Q_INVOKABLE QString serveReply(const QString& path, int status, const QString& body);
    // A path that never answers; returns its URL.
    Q_INVOKABLE QString serveNothing(const QString& path);
    Q_INVOKABLE int requestCount(const QString& path) const;
    // Puts a picture into the app's memory cache under the URL, as an earlier load would have; `fit` is the
    // size a view decoded it to fit within (a chat bubble's), none for the full size.
    Q_INVOKABLE static void putInMemory(const QString& url, const QColor& colour, int width, int height,
                                        QSize fit = {});

private:
    static QImage picture(const QColor& colour, int width, int height);

    marovelle::fakes::FakeService m_server;
};
