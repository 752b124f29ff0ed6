#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

// Reading the forum's JSON answers, where any number may come as a JSON number or as a numeric
// text and any member may be missing or null. Nothing here throws.
namespace tieba::forum::json_fields {

using nlohmann::json;

// The member `name` of an object, or nullptr: missing, or `object` is no object.
const json* member(const json& object, const char* name);

// The member's text; empty when it is missing, null or no text.
std::string textOf(const json& object, const char* name);

// 123, "123" and 123.0 => 123; "", "1.2W", 1.5, true, null or nullptr => nullopt.
std::optional<long long> wholeNumber(const json* value);

// true, false, or a whole number or numeric text (not 0 is true); otherwise nullopt.
std::optional<bool> flag(const json* value);

} // namespace tieba::forum::json_fields
