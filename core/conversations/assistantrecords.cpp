/*
 * Derives the texts that channels and cited sources are shown or told apart by, and decodes the
 * state of a request field by field.
 */
#include "assistantrecords.h"

#include "formatting/graphemes.h"
#include "foundation/lossylist.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace marovelle {

QString AssistantChannel::subtitle() const
{
    if (notebookTitle && !notebookTitle->isEmpty())
        return *notebookTitle;
    return model.value_or(QString());
}

QString AssistantReference::id() const
{
    // Number 2, title "Giá" and cited text "Áo" give "2|Giá|Áo"; with all three absent it is
    // "0||". References that agree on all three parts share one id.
    return QString::number(n.value_or(0)) + u'|' + sourceTitle.value_or(QString()) + u'|'
           + graphemes::cut(citedText.value_or(QString()), 24);
}

AssistantResult AssistantResult::fromJson(json::ObjectReader& reader)
{
    AssistantResult result;
    reader.lenient("id"_L1, result.id);
    // A missing or mistyped status stays "pending", which the polling loop treats as not finished
    // yet.
    reader.lenient("status"_L1, result.status);
    reader.lenient("answer"_L1, result.answer);
    reader.lenient("noInfo"_L1, result.noInfo);
    result.references = json::decodeLossy<AssistantReference>(reader, "references"_L1);
    // Only absent fields count here: a reference with an empty but present title is kept.
    result.references.removeIf([](const AssistantReference& r) { return !r.sourceTitle && !r.citedText; });
    reader.lenient("model"_L1, result.model);
    reader.lenient("ms"_L1, result.ms);
    reader.lenient("error"_L1, result.error);
    return result;
}

} // namespace marovelle
