#include "uploadprogress.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace marovelle {

double UploadProgress::fraction(double progress)
{
    // Not only NaN: an infinite fraction is no progress either, and must not fill the bar.
    if (!std::isfinite(progress) || progress <= 0)
        return 0;
    return std::min(progress, 1.0);
}

int UploadProgress::percent(double progress)
{
    return int(std::round(fraction(progress) * 100));
}

QString UploadProgress::text(const QString& label, double progress)
{
    return label + u' ' + QString::number(percent(progress)) + u'%';
}

} // namespace marovelle
