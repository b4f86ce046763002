/*
 * Lists the print modes in a fixed order, image first, and gives each one its stored value and
 * Vietnamese title.
 */
#include "printmode.h"

using namespace Qt::StringLiterals;

namespace marovelle::printMode {

QList<PrintMode> allCases()
{
    return {PrintMode::Image, PrintMode::Text};
}

QString rawValue(PrintMode mode)
{
    return json::rawValue(mode);
}

QString title(PrintMode mode)
{
    return mode == PrintMode::Image ? u"Đủ dấu (dạng ảnh)"_s : u"Nhanh (không dấu)"_s;
}

} // namespace marovelle::printMode
