/*
 * Presents the rows of an assistant thread to QML through two roles. The message role builds its
 * map anew from the row on each read, so there is no second copy to keep in step with the records.
 */
#include "assistantmessagelistmodel.h"

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

// Gives QML a real null for an absent value; a default-constructed QVariant would arrive there as
// undefined.
template<typename T>
QVariant orNull(const std::optional<T>& value)
{
    return value ? QVariant::fromValue(*value) : QVariant::fromValue(nullptr);
}

} // namespace

QVariantMap AssistantMessageListModel::toMap(const AssistantMessage& message)
{
    QVariantList references;
    for (const AssistantReference& reference : message.references) {
        references.append(QVariantMap{{u"id"_s, reference.id()},
                                      {u"n"_s, orNull(reference.n)},
                                      {u"sourceTitle"_s, orNull(reference.sourceTitle)},
                                      {u"citedText"_s, orNull(reference.citedText)}});
    }
    return QVariantMap{
        {u"id"_s, message.id.toString(QUuid::WithoutBraces)},
        {u"role"_s, message.role == AssistantMessage::Role::Agent ? u"agent"_s : u"assistant"_s},
        {u"text"_s, message.text},
        {u"isLoading"_s, message.isLoading},
        {u"error"_s, orNull(message.error)},
        {u"noInfo"_s, message.noInfo},
        {u"references"_s, references},
        {u"ms"_s, orNull(message.ms)},
    };
}

QVariant AssistantMessageListModel::data(const QModelIndex& index, int role) const
{
    // Turns away an invalid index, one of another model and one past the last row, since at()
    // below requires a row in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const AssistantMessage& message = rows().at(index.row());
    switch (role) {
    // The same form without braces as "id" in the map, so the two compare equal; keyOf() keeps the
    // braces.
    case IdRole: return message.id.toString(QUuid::WithoutBraces);
    case MessageRole: return toMap(message);
    default: return {};
    }
}

QHash<int, QByteArray> AssistantMessageListModel::roleNames() const
{
    return {{IdRole, "messageId"}, {MessageRole, "message"}};
}

} // namespace marovelle
