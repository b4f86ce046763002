/*
 * Builds the warning text by placing the decimal count between fixed words.
 */
#include "lossylist.h"

using namespace Qt::StringLiterals;

namespace marovelle::json {

QString skippedElementsMessage(int count)
{
    return u"Bỏ qua "_s + QString::number(count) + u" phần tử không giải mã được"_s;
}

} // namespace marovelle::json
