#pragma once

#include "foundation/jsonenum.h"

namespace marovelle {

// The kind of a custom field, in the order the add-field form offers them.
enum class CustomFieldType { Text, Number, Combobox, Date, Boolean };

// "Văn bản", "Số", "Danh sách chọn", "Ngày", "Có / Không".
QString title(CustomFieldType type);

} // namespace marovelle

template<>
struct marovelle::json::EnumValues<marovelle::CustomFieldType> {
    static constexpr std::array cases{std::pair{CustomFieldType::Text, "text"},
                                      std::pair{CustomFieldType::Number, "number"},
                                      std::pair{CustomFieldType::Combobox, "combobox"},
                                      std::pair{CustomFieldType::Date, "date"},
                                      std::pair{CustomFieldType::Boolean, "boolean"}};
};

namespace marovelle {
inline constexpr std::array allCustomFieldTypes{CustomFieldType::Text, CustomFieldType::Number,
                                                CustomFieldType::Combobox, CustomFieldType::Date,
                                                CustomFieldType::Boolean};
} // namespace marovelle
