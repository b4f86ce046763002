/*
 * Turns the text typed on the printer screens into stored values and back, and picks the wording
 * shown beside the controls. No state is kept between calls. For the edit sheet, canSave() has to
 * be asked before saved(): both read the port through parsePort(), but saved() refuses nothing and
 * hands back port 0 for a text it cannot use.
 */
#include "printersettingsrules.h"

#include "foundation/trimming.h"

#include <QUuid>

using namespace Qt::StringLiterals;

namespace marovelle::printerSettings {

std::optional<qint64> parsePort(const QString& text)
{
    qsizetype start = 0;
    if (text.startsWith(u'+') || text.startsWith(u'-'))
        start = 1;
    // Covers the empty text as well as a lone sign, where no digit is left to read.
    if (start == text.size())
        return std::nullopt;
    // toLongLong would skip surrounding blanks, so " 9100" has to be refused here.
    for (qsizetype i = start; i < text.size(); ++i) {
        if (text.at(i) < u'0' || text.at(i) > u'9')
            return std::nullopt;
    }
    // toLongLong reads the sign itself and reports an overflow as a failure.
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

bool canSave(const PrinterConfig& printer, const QString& portText)
{
    PrinterConfig copy = printer;
    const std::optional<qint64> port = parsePort(portText);
    // The range is tested on the 64-bit value before narrowing: 4294976396 is 2^32 + 9100 and
    // could otherwise pass as port 9100. "-5" parses too and becomes 0 here.
    copy.port = port && *port >= 1 && *port <= 65535 ? int(*port) : 0;
    return copy.isValid();
}

PrinterConfig saved(PrinterConfig printer, const QString& portText)
{
    const std::optional<qint64> port = parsePort(portText);
    printer.port = port && *port >= 1 && *port <= 65535 ? int(*port) : 0;
    printer.host = trimBlanks(printer.host);
    return printer;
}

QString hostProblem(const QString& host)
{
    // Blanks are trimmed only to recognise an empty field; validHost() gets the text as typed, as
    // the sheet's own check does.
    if (trimBlanks(host).isEmpty() || PrinterConfig::validHost(host))
        return {};
    return u"Địa chỉ máy in không hợp lệ (ví dụ 192.168.1.50)"_s;
}

PrinterConfig newPrinter()
{
    PrinterConfig printer;
    printer.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    printer.port = 9100;
    printer.paper = PaperWidth::mm80;
    printer.mode = PrintMode::Image;
    printer.cut = true;
    return printer;
}

QString printerLine(const PrinterConfig& printer)
{
    return printer.host + u':' + QString::number(printer.port) + u" · "_s + paperWidth::title(printer.paper) +
           u" · "_s + (printer.mode == PrintMode::Image ? u"đủ dấu"_s : u"nhanh"_s);
}

QString remoteFooter(bool allowRemotePrint, bool hasDefaultPrinter)
{
    if (!allowRemotePrint)
        return u"Bật để máy này nhận lệnh in từ web. Tắt thì server không gửi lệnh in về máy này."_s;
    if (hasDefaultPrinter)
        return u"Máy này nhận lệnh in từ web (đơn hàng → In) khi app đang mở và hiện thông báo «Đang in đơn…». "
               u"Nhiều máy cùng bật thì máy nhận lệnh trước sẽ in."_s;
    return u"Đang bật nhưng chưa có máy in — hãy thêm máy in ở trên. Máy này chưa nhận lệnh in."_s;
}

QString autoPrintFooter(bool on)
{
    if (on)
        return u"Đang bật: app tự in khi một đơn được thanh toán (kể cả khi tiền về tự động). Chỉ in được khi app "
               u"đang mở và có mạng; nên để một thiết bị mở app thường trực ở quầy. Bạn vẫn in tay được bằng biểu "
               u"tượng máy in ở chi tiết đơn."_s;
    return u"Đang tắt: bấm biểu tượng máy in ở chi tiết đơn để in."_s;
}

QStringList parseOrigins(const QString& text)
{
    QStringList origins;
    for (const QString& piece : text.split(u',', Qt::SkipEmptyParts)) {
        const QString trimmed = trimBlanks(piece);
        // SkipEmptyParts drops only pieces of no length, so a piece of blanks is caught after
        // trimming: "web, ,app" gives "web" and "app".
        if (!trimmed.isEmpty())
            origins.append(trimmed);
    }
    return origins;
}

QString originsText(const QStringList& origins)
{
    return origins.join(u", "_s);
}

QStringList toggledKind(QStringList kinds, const QString& key, bool on)
{
    // Removing first keeps a kind from appearing twice, and moves one switched on again to the
    // end: a, b, a with a on gives b, a.
    kinds.removeAll(key);
    if (on)
        kinds.append(key);
    return kinds;
}

} // namespace marovelle::printerSettings
