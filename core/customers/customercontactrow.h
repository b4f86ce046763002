#pragma once

#include <QObject>

namespace marovelle {

// One contact of a customer as the detail screen lists it: its id, its name ("Liên hệ" when it has none),
// its channel key (for the badge) and the channel's title.
struct CustomerContactRow {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString channelType MEMBER channelType)
    Q_PROPERTY(QString channelLabel MEMBER channelLabel)

public:
    QString id;
    QString name;
    QString channelType;
    QString channelLabel;

    bool operator==(const CustomerContactRow&) const = default;
};

} // namespace marovelle
