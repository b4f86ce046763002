#include "json.h"

namespace marovelle::json {

QJsonValue parse(const QByteArray& bytes)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error == QJsonParseError::NoError) {
        if (document.isArray())
            return document.array();
        return document.object();
    }
    // QJsonDocument refuses a bare value at the top; try it as the only element of an array.
    const QByteArray trimmed = bytes.trimmed();
    if (!trimmed.isEmpty() && !trimmed.startsWith('{') && !trimmed.startsWith('[')) {
        const QJsonDocument wrapped = QJsonDocument::fromJson('[' + trimmed + ']', &error);
        if (error.error == QJsonParseError::NoError && wrapped.array().size() == 1)
            return wrapped.array().first();
    }
    DecodeContext root(Keys::SnakeCase);
    throw root.dataCorrupted(QStringLiteral("The given data was not valid JSON."));
}

} // namespace marovelle::json
