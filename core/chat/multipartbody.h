#pragma once

#include <QByteArray>
#include <QString>

namespace marovelle::chatapi {

// The multipart form of the upload fallback, one part named "file". The part's header lines cannot be forged
// from the outside: CR and LF are dropped from the file name, a backslash and a quote are escaped (so the
// quoted name always ends where it should), and a MIME type that is not a plain type/subtype goes out as
// "application/octet-stream". Pure, so that it is fuzzed on its own.
QByteArray multipartBody(const QByteArray& boundary, const QByteArray& data, const QString& filename,
                         const QString& mimeType);
// "Boundary-" and a new random UUID in upper case.
QByteArray newMultipartBoundary();

} // namespace marovelle::chatapi
