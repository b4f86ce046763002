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

// A JPEG whose EXIF orientation tag asks viewers to turn it (6: a quarter turn clockwise). Qt writes no
// EXIF, so the APP1 segment is put in by hand right after the start-of-image marker.
inline QByteArray withExifOrientation(const QByteArray& jpeg, quint16 orientation)
{
    QByteArray tiff("MM\x00\x2a\x00\x00\x00\x08", 8); // big-endian header, first IFD at offset 8
    tiff += QByteArray("\x00\x01", 2);                     // one entry
    tiff += QByteArray("\x01\x12\x00\x03\x00\x00\x00\x01", 8); // Orientation, SHORT, count 1
    tiff += char(orientation >> 8);
    tiff += char(orientation & 0xff);
    tiff += QByteArray("\x00\x00", 2);             // value padding
    tiff += QByteArray("\x00\x00\x00\x00", 4);     // no next IFD
    const QByteArray payload = QByteArray("Exif\x00\x00", 6) + tiff;
    const int length = int(payload.size()) + 2;
    QByteArray segment("\xff\xe1", 2);
    segment += char(length >> 8);
    segment += char(length & 0xff);
    segment += payload;
    return jpeg.left(2) + segment + jpeg.mid(2);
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
