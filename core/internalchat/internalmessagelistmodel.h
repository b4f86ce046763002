#pragma once

#include "internalmessage.h"
#include "foundation/recordlistmodel.h"

namespace marovelle {

// The loaded messages of one internal chat, oldest first; the screen lists them through InternalMessageRowModel.
class InternalMessageListModel final : public RecordListModel<InternalMessage> {
    Q_OBJECT

public:
    using RecordListModel::RecordListModel;

    QVariant data(const QModelIndex&, int) const override { return {}; }

protected:
    QString keyOf(const InternalMessage& message) const override { return message.id; }
};

} // namespace marovelle
