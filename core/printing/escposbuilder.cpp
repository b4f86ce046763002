/*
 * Builds a print job as raw ESC/POS bytes: each command appends its opcode and parameters to one
 * buffer, so the order of calls is the order the printer obeys. Numeric arguments are clamped
 * before encoding so that they fit their byte fields. Text goes through asciiFold, while raster
 * copies bitmap bytes unchanged.
 */
#include "escposbuilder.h"

#include <QList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

constexpr qint64 kBandRows = 128;

} // namespace

std::optional<EscPosBuilder::Align> EscPosBuilder::alignFromRaw(int raw)
{
    if (raw < 0 || raw > 2)
        return std::nullopt;
    return static_cast<Align>(raw);
}

void EscPosBuilder::append(std::initializer_list<quint8> bytes)
{
    for (quint8 b : bytes)
        m_data.append(char(b));
}

void EscPosBuilder::initialize()
{
    append({0x1B, 0x40});
}

void EscPosBuilder::align(Align align)
{
    append({0x1B, 0x61, static_cast<quint8>(align)});
}

void EscPosBuilder::bold(bool on)
{
    append({0x1B, 0x45, quint8(on ? 1 : 0)});
}

void EscPosBuilder::size(int factor)
{
    // Each nibble holds the factor minus one for one direction, and multiplying by 0x11 fills
    // both: 3 gives 0x22, and 9 is clamped to 4 and gives 0x33.
    append({0x1D, 0x21, quint8((std::clamp(factor, 1, 4) - 1) * 0x11)});
}

void EscPosBuilder::feed(int lines)
{
    append({0x1B, 0x64, quint8(std::clamp(lines, 0, 255))});
}

void EscPosBuilder::cut()
{
    append({0x1D, 0x56, 0x42, 0x00});
}

void EscPosBuilder::openDrawer()
{
    append({0x1B, 0x70, 0x00, 0x32, 0x32});
}

void EscPosBuilder::line(const QString& text)
{
    // The line feed is added after folding, which would have turned it into a space.
    m_data.append(asciiFold(text).toLatin1());
    m_data.append('\n');
}

void EscPosBuilder::raster(const MonochromeBitmap& bitmap)
{
    if (bitmap.height < 1)
        return;
    const qint64 rowBytes = std::clamp<qint64>(bitmap.width / 8, 0, 0xFFFF);
    for (qint64 row = 0; row < bitmap.height; row += kBandRows) {
        // A bitmap of 300 rows goes out as bands of 128, 128 and 44, each with its own header; at
        // 72 bytes a row the second band starts at byte 9216.
        const qint64 rows = std::min(kBandRows, bitmap.height - row);
        append({0x1D, 0x76, 0x30, 0x00, quint8(rowBytes & 0xFF), quint8(rowBytes >> 8), quint8(rows & 0xFF),
                quint8(rows >> 8)});
        const qint64 begin = row * rowBytes;
        const qint64 want = rows * rowBytes;
        const qint64 have = std::clamp<qint64>(bitmap.bytes.size() - begin, 0, want);
        m_data.append(bitmap.bytes.constData() + begin, have);
        // A short bitmap still sends what its header promised, or the printer would read the next
        // commands as dots.
        if (have < want)
            m_data.append(QByteArray(want - have, '\0'));
    }
}

QString EscPosBuilder::asciiFold(const QString& text)
{
    QString step = text;
    // These letters have no canonical decomposition, so stripping marks would leave them whole and
    // they would end as "?".
    step.replace(QChar(0x0111), u'd');
    step.replace(QChar(0x0110), u'D');

    const QString decomposed = step.normalized(QString::NormalizationForm_D);
    QString stripped;
    stripped.reserve(decomposed.size());
    for (QChar c : decomposed) {
        const auto category = c.category();
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
            category == QChar::Mark_Enclosing)
            continue;
        stripped.append(c);
    }
    // Composing again rejoins letters that were split into non-mark parts, so a Hangul syllable
    // becomes one "?" instead of several.
    const QString composed = stripped.normalized(QString::NormalizationForm_C);

    QString folded;
    folded.reserve(composed.size());
    for (char32_t scalar : composed.toUcs4()) {
        // Control bytes in a name or a note would reach the printer as commands (ESC p opens the drawer, GS V
        // cuts) and line breaks would break the column layout: only the builder itself sends controls.
        if (scalar < 0x20 || scalar == 0x7F)
            folded.append(u' ');
        else
            folded.append(scalar < 128 ? QChar(char16_t(scalar)) : u'?');
    }
    return folded;
}

} // namespace marovelle
