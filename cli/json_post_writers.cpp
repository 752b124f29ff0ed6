#include "cli/json_post_writers.h"

#include "cli/post_fields.h"
#include "cli/utf8_code_points.h"

#include <cstddef>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace tieba::cli {
namespace {

using Json = nlohmann::ordered_json;

Json numberOrNull(const std::optional<std::int64_t>& number) {
    return number ? Json(*number) : Json(nullptr);
}

// The dump holds non-ASCII bytes only inside strings, so escaping them byte-wise keeps it JSON.
std::string withLineBreakersEscaped(const std::string& dumped) {
    std::string out;
    out.reserve(dumped.size());
    auto escape = [&out](unsigned code) {
        char text[7];
        std::snprintf(text, sizeof text, "\\u%04x", code);
        out.append(text);
    };
    for (std::size_t i = 0; i < dumped.size(); ++i) {
        const auto byte = static_cast<unsigned char>(dumped[i]);
        const auto next = i + 1 < dumped.size() ? static_cast<unsigned char>(dumped[i + 1]) : 0u;
        if (byte == 0x7F) {
            escape(byte);
        } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
            escape(next); // U+0080..U+009F
            ++i;
        } else if (byte == 0xE2 && next == 0x80 && i + 2 < dumped.size() &&
                   (dumped[i + 2] == '\xA8' || dumped[i + 2] == '\xA9')) {
            escape(dumped[i + 2] == '\xA8' ? 0x2028u : 0x2029u);
            i += 2;
        } else {
            out.push_back(dumped[i]);
        }
    }
    return out;
}

} // namespace

std::string postJsonLine(const forum::Post& post) {
    // The object's frame is fixed; nlohmann writes each value. One value at a time spares
    // building an object of ten members for every post.
    const std::string texts[] = {post.title,  post.address, post.bar,
                                 post.author, post.time,    post.snippet};
    std::string line = "{";
    std::size_t field = 0;
    const auto member = [&line, &field](const Json& value) {
        line.append(field == 0 ? "\"" : ",\"");
        line.append(postFieldNames[field]).append("\":");
        line.append(value.dump(-1, ' ', false, Json::error_handler_t::replace));
        ++field;
    };
    for (const std::string& text : texts) {
        // Replaced here rather than by the dump, so that JSON and CSV agree on every U+FFFD.
        member(Json(validUtf8(text)));
    }
    member(numberOrNull(post.tid));
    member(numberOrNull(post.pid));
    member(numberOrNull(post.cid));
    member(Json(post.page));
    line.push_back('}');
    return withLineBreakersEscaped(line);
}

void JsonLinesWriter::write(const forum::Post& post) {
    out_ << postJsonLine(post) << '\n';
}

void JsonArrayWriter::begin() {
    out_ << '[';
}

void JsonArrayWriter::write(const forum::Post& post) {
    out_ << (empty_ ? "\n" : ",\n") << postJsonLine(post);
    empty_ = false;
}

void JsonArrayWriter::end() {
    out_ << (empty_ ? "]\n" : "\n]\n");
}

} // namespace tieba::cli
