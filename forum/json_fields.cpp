/*
 * Lenient readers over nlohmann::json values. member and textOf guard against non-objects and
 * wrong types. wholeNumber accepts integers, integral floats and numeric text within the long long
 * range, and flag builds on it for values that are not booleans.
 */
#include "forum/json_fields.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace tieba::forum::json_fields {

const json* member(const json& object, const char* name) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

std::string textOf(const json& object, const char* name) {
    const json* value = member(object, name);
    return value != nullptr && value->is_string() ? value->get<std::string>() : std::string();
}

std::optional<long long> wholeNumber(const json* value) {
    if (value == nullptr) {
        return std::nullopt;
    }
    // Unsigned is tested first because nlohmann counts unsigned values as integers too; values
    // above LLONG_MAX would otherwise wrap.
    if (value->is_number_unsigned()) {
        const auto number = value->get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<long long>::max())) {
            return std::nullopt;
        }
        return static_cast<long long>(number);
    }
    if (value->is_number_integer()) {
        return value->get<long long>();
    }
    if (value->is_number_float()) {
        const double number = value->get<double>();
        // 2^63 is exact as a double while LLONG_MAX is not, so the upper bound is exclusive; -2^63
        // itself is kept.
        if (std::trunc(number) != number || number < -0x1p63 || number >= 0x1p63) {
            return std::nullopt;
        }
        return static_cast<long long>(number);
    }
    if (value->is_string()) {
        const std::string& text = value->get_ref<const std::string&>();
        long long number = 0;
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, number);
        // from_chars must consume the whole text: "12a" stops early, and " 12" or "+12" fail
        // outright.
        if (!text.empty() && error == std::errc() && stop == end) {
            return number;
        }
    }
    return std::nullopt;
}

std::optional<bool> flag(const json* value) {
    if (value != nullptr && value->is_boolean()) {
        return value->get<bool>();
    }
    const std::optional<long long> number = wholeNumber(value);
    return number ? std::optional<bool>(*number != 0) : std::nullopt;
}

} // namespace tieba::forum::json_fields
