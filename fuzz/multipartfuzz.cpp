// Arbitrary file names, MIME types and bytes through the upload's multipart writer: the part always has
// exactly its two header lines, the quoted file name ends at the end of its line and reads back as the name
// given (without CR and LF), and the data follows untouched.
#include "chat/multipartbody.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace marovelle;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    // The first two bytes say how long the file name and the type are; the rest is the file.
    const qsizetype nameLength = std::min<qsizetype>(quint8(input[0]), input.size() - 2);
    const qsizetype typeLength = std::min<qsizetype>(quint8(input[1]), input.size() - 2 - nameLength);
    const QString filename = QString::fromUtf8(input.mid(2, nameLength));
    const QString mimeType = QString::fromUtf8(input.mid(2 + nameLength, typeLength));
    const QByteArray file = input.mid(2 + nameLength + typeLength);

    const QByteArray body = chatapi::multipartBody("B", file, filename, mimeType);
    const QByteArray head = "--B\r\nContent-Disposition: form-data; name=\"file\"; filename=\"";
    check(body.startsWith(head));
    QByteArray name;
    qsizetype at = head.size();
    bool closed = false;
    while (at < body.size() && !closed) {
        char c = body[at++];
        check(c != '\r' && c != '\n');
        if (c == '\\') {
            check(at < body.size());
            c = body[at++];
            check(c != '\r' && c != '\n');
            name += c;
        } else if (c == '"') {
            closed = true;
        } else {
            name += c;
        }
    }
    check(closed);
    QString expected = filename;
    expected.remove(u'\r');
    expected.remove(u'\n');
    check(name == expected.toUtf8());
    check(body.mid(at, 2) == "\r\n");
    at += 2;
    check(body.mid(at).startsWith("Content-Type: "));
    const qsizetype lineEnd = body.indexOf("\r\n", at);
    check(lineEnd > at);
    check(!body.mid(at, lineEnd - at).contains('\n') && !body.mid(at, lineEnd - at).contains('\r'));
    check(body.mid(lineEnd, 4) == "\r\n\r\n");
    check(body.mid(lineEnd + 4) == file + "\r\n--B--\r\n");
    return 0;
}
