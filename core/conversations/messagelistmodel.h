#pragma once

#include "message.h"
#include "foundation/recordlistmodel.h"

namespace marovelle {

// The messages of one open chat, oldest first; the screen lists them through CustomerRowModel.
class MessageListModel final : public RecordListModel<Message> {
    Q_OBJECT

public:
    using RecordListModel::RecordListModel;

    QVariant data(const QModelIndex&, int) const override { return {}; }

    // A message made on this device that the service has not stored yet.
    static bool isLocal(const Message& message) { return message.id.startsWith(QStringLiteral("local-")); }

protected:
    QString keyOf(const Message& message) const override { return message.id; }
};

} // namespace marovelle
