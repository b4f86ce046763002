/*
 * Finds which characters of a message are mentions and gives their colours. spans() first paints a
 * tone on every matched character, then gathers equal neighbours into runs; the colour functions
 * turn a run's tone into text and background.
 */
#include "mentionstyle.h"

#include "theme/theme.h"

#include <vector>

using namespace Qt::StringLiterals;

namespace marovelle::MentionStyle {

QList<MentionSpan> spans(const QString& text, const QList<InternalMessage::Mention>& mentions, bool mine,
                         const QString& myId)
{
    if (mentions.isEmpty() || text.isEmpty())
        return {};
    // One tone per UTF-16 unit: a later mention simply paints over an earlier one.
    std::vector<int> tones(size_t(text.size()), -1);
    for (const InternalMessage::Mention& mention : mentions) {
        // The "@" keeps the needle at least one unit long, so even an empty name moves the search
        // forward and the loop ends.
        const QString needle = u"@"_s + mention.name;
        const MentionTone tone = mine                      ? MentionTone::Mine
                                 : mention.userId == myId ? MentionTone::MentionsMe
                                                          : MentionTone::Other;
        qsizetype from = 0;
        while (from < text.size()) {
            const qsizetype at = text.indexOf(needle, from, Qt::CaseSensitive);
            if (at < 0)
                break;
            for (qsizetype i = at; i < at + needle.size(); ++i)
                tones[size_t(i)] = int(tone);
            from = at + needle.size();
        }
    }
    QList<MentionSpan> runs;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int tone = tones[size_t(i)];
        if (tone < 0)
            continue;
        // A run grows only if it ends right at i with the same tone. "@An @An" gives {0, 3} and
        // {4, 3}, since the space is unpainted; "@An@An" gives one run of 6.
        if (!runs.isEmpty() && runs.last().start + runs.last().length == i && int(runs.last().tone) == tone)
            ++runs.last().length;
        else
            runs.append(MentionSpan{i, 1, MentionTone(tone)});
    }
    return runs;
}

QColor textColor(MentionTone tone)
{
    switch (tone) {
    case MentionTone::Mine: return QColor(Qt::white);
    case MentionTone::MentionsMe: return Theme::named(Theme::Named::Orange);
    case MentionTone::Other: break;
    }
    return Theme::blue();
}

QColor backgroundColor(MentionTone tone)
{
    QColor color = textColor(tone);
    // The background is the text colour made translucent, so a changed text colour carries over.
    color.setAlphaF(tone == MentionTone::Mine ? 0.22f : tone == MentionTone::MentionsMe ? 0.15f : 0.12f);
    return color;
}

} // namespace marovelle::MentionStyle
