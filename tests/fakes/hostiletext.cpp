#include "hostiletext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

using namespace Qt::StringLiterals;

namespace marovelle::fakes {

namespace {

// The fields whose text the screens show as it came. A list of strings under one of them (the choices of a
// custom field) is shown too.
const QSet<QString>& shownFields()
{
    static const QSet<QString> fields{
        u"name"_s, u"display_name"_s, u"title"_s, u"label"_s, u"description"_s, u"note"_s, u"notes"_s,
        u"contact_name"_s, u"customer_name"_s, u"customer_name_snapshot"_s, u"product_name_snapshot"_s,
        u"sender_name"_s, u"reactor_name"_s, u"reply_to_sender_name"_s, u"reply_to_preview"_s,
        u"content"_s, u"last_message"_s, u"message"_s, u"order_number"_s, u"payment_code"_s, u"value"_s,
        u"options"_s, u"origin"_s, u"address"_s, u"bank_name"_s, u"short"_s, u"account_name"_s, u"carrier"_s,
        u"service"_s, u"status_text"_s, u"driver_name"_s, u"provider_name"_s, u"channel_name"_s,
        u"hotline_name"_s, u"answer"_s, u"cited_text"_s, u"source_title"_s, u"notebook_title"_s,
        u"group"_s, u"values"_s};
    return fields;
}

} // namespace

QString HostileText::wrap(const QString& text) const
{
    const QString opening = u"<img src=\""_s + m_pictureUrl.toString() + u"\"><b>"_s;
    if (text.startsWith(opening))
        return text;
    return opening + text + u"</b>"_s;
}

QJsonValue HostileText::rewrite(const QJsonValue& value, const QString& key, const QString& parentKey) const
{
    // A contact's channel key is shown as sent when the app does not know it.
    const bool shown = shownFields().contains(key) || (key == "channel_type"_L1 && parentKey == "contacts"_L1);
    if (value.isString())
        return shown && !value.toString().isEmpty() ? QJsonValue(wrap(value.toString())) : value;
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue& element : value.toArray())
            out.append(rewrite(element, key, parentKey));
        return out;
    }
    if (value.isObject()) {
        QJsonObject out = value.toObject();
        // A typed value (a date, a number, a switch) is read by its kind, not shown as it came.
        static const QSet<QString> typedKinds{u"date"_s, u"datetime"_s, u"time"_s, u"number"_s, u"boolean"_s};
        const bool typedValue = typedKinds.contains(out.value("type"_L1).toString());
        for (auto it = out.begin(); it != out.end(); ++it) {
            if (!(typedValue && it.key() == "value"_L1))
                it.value() = rewrite(it.value(), it.key(), key);
        }
        return out;
    }
    return value;
}

QByteArray HostileText::rewrite(const QByteArray& body) const
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        return body;
    const QJsonValue out = rewrite(document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()),
                                   QString(), QString());
    return (out.isArray() ? QJsonDocument(out.toArray()) : QJsonDocument(out.toObject())).toJson(QJsonDocument::Compact);
}

void HostileText::installOn(FakeService& service) const
{
    service.setReplyRewrite([copy = *this](const RecordedRequest& request, FakeReply& reply) {
        if (request.path.startsWith("/api/"))
            reply.body = copy.rewrite(reply.body);
    });
}

} // namespace marovelle::fakes
