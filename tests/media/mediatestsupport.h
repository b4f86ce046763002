#pragma once

// Pictures and a running fake service for the media tests.

#include "fakes/fakeservice.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace marovelle::testing {

inline QByteArray encodedImage(const QImage& image, const char* format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

inline QByteArray solidPng(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return encodedImage(image, "PNG");
}

// Serves scripted media replies under /media/ and records every GET.
class MediaFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(service.start());
    }

    QUrl mediaUrl(const QString& path) const
    {
        QUrl url = service.baseUrl();
        url.setPath(path);
        return url;
    }

    int gets(const QString& path) const { return int(service.requestsTo("GET", path).size()); }

    QTemporaryDir folder;
    fakes::FakeService service;
    QNetworkAccessManager network;
};

} // namespace marovelle::testing
