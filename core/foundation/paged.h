#pragma once

// One page of a long list (conversations, messages, customers) as the service sends it:
//     {"data": [...], "total": 57, "page": 2, "limit": 20}
// Decoding is lenient throughout: an element that does not decode is left out and the page still arrives,
// with one warning per page through ErrorReporting; a missing or malformed paging number takes a default.
// Only "data" itself is required: without a list there is no page.

#include "lossylist.h"

namespace marovelle {

template<typename T>
struct Paged {
    QList<T> data;
    int total = 0; // missing or malformed: the number of elements kept
    int page = 1;
    int limit = 0; // missing or malformed: the number of elements kept

    bool operator==(const Paged&) const = default;
};

namespace json {

template<typename T>
struct Codec<Paged<T>> {
    static QString typeName() { return QStringLiteral("Dictionary<String, Any>"); }

    static Paged<T> decode(const QJsonValue& v, DecodeContext& c)
    {
        using namespace Qt::StringLiterals;
        if (!v.isObject())
            throw c.typeMismatch(typeName(), v);
        ObjectReader reader(v.toObject(), c);

        const std::optional<QJsonValue> data = reader.raw("data"_L1);
        if (!data)
            throw c.keyNotFound("data"_L1);
        Paged<T> page;
        {
            PathStep step(c, CodingKey::field("data"_L1));
            if (!data->isArray())
                throw c.typeMismatch(u"Array<Any>"_s, *data);
            LossyElements<T> elements = decodeElements<T>(data->toArray(), c);
            if (elements.skipped > 0) {
                ErrorReporting::warn(skippedElementsMessage(elements.skipped),
                                     {{u"type"_s, readableTypeName<T>()},
                                      {u"skipped"_s, QString::number(elements.skipped)},
                                      {u"first_problem"_s, elements.firstProblem}});
            }
            page.data = std::move(elements.items);
        }

        const int kept = int(page.data.size());
        page.total = number(reader, "total"_L1).value_or(kept);
        page.page = number(reader, "page"_L1).value_or(1);
        page.limit = number(reader, "limit"_L1).value_or(kept);
        return page;
    }

private:
    static std::optional<int> number(ObjectReader& reader, QLatin1StringView key)
    {
        try {
            return reader.optional<int>(key);
        } catch (const DecodingError&) {
            return std::nullopt;
        }
    }
};

} // namespace json
} // namespace marovelle
