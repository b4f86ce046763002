#pragma once

#include "assistantrecords.h"
#include "foundation/recordlistmodel.h"

#include <QVariantMap>

namespace marovelle {

// One assistant thread, oldest first, as the assistant sheet lists it. Each row carries the whole message
// as one map (`message`), the shape the answer bubble draws.
class AssistantMessageListModel : public RecordListModel<AssistantMessage> {
    Q_OBJECT

public:
    enum Role { IdRole = Qt::UserRole + 1, MessageRole };

    using RecordListModel::RecordListModel;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // {"id", "role" ("agent"/"assistant"), "text", "isLoading", "error" (null when none), "noInfo",
    //  "references" (maps of "id", "n", "sourceTitle", "citedText"; null where absent), "ms" (null when none)}.
    static QVariantMap toMap(const AssistantMessage& message);

protected:
    QString keyOf(const AssistantMessage& message) const override { return message.id.toString(); }
};

} // namespace marovelle
