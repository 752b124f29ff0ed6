/*
 * Writes posts as an Atom feed to the given stream. begin writes the XML declaration and the
 * feed's own title, id, updated time, author and generator from AtomFeedHeading. write then adds
 * one entry per post, and end closes the feed, so the calls must come in that order for the
 * document to be well formed. Every text passes through xmlSafeText and then xmlEscaped. Entry ids
 * come from the post's web address or else from its tid, pid and cid.
 */
#include "cli/atom_post_writer.h"

#include "cli/post_fields.h"
#include "cli/xml_safe_text.h"
#include "forum/forum_time.h"
#include "forum/forum_time_point.h"

#include <cstddef>
#include <cstdio>

namespace tieba::cli {
namespace {

// Fields of this program's own in each entry; a namespace name is only a name, never fetched.
constexpr const char* fieldsNamespace = "urn:x-tieba-search:post-fields";

// xmlSafeText runs first and its result is what gets escaped.
std::string escapedText(std::string_view text) {
    return xmlEscaped(xmlSafeText(text));
}

// Percent-encoded as an IRI path allows, for ids made from texts.
std::string percentEncoded(std::string_view text) {
    // Only ASCII letters, digits and "-._~" stay as they are. Every other byte, including each
    // byte of a multi-byte UTF-8 character, becomes %XX: "a b/c" becomes "a%20b%2Fc".
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
            byte == '~') {
            out.push_back(c);
        } else {
            char hex[4];
            // hex holds '%', two hex digits and the terminator.
            std::snprintf(hex, sizeof hex, "%%%02X", byte);
            out += hex;
        }
    }
    return out;
}

std::string numberOrEmpty(const std::optional<std::int64_t>& number) {
    return number ? std::to_string(*number) : std::string();
}

// The post's address when it has one; else a name from its numbers, unique all the same.
std::string entryId(const forum::Post& post) {
    if (post.address.rfind("http://", 0) == 0 || post.address.rfind("https://", 0) == 0) {
        return xmlSafeText(post.address);
    }
    return "urn:x-tieba-search:post:" + numberOrEmpty(post.tid) + ":" + numberOrEmpty(post.pid) +
           ":" + numberOrEmpty(post.cid);
}

// Atom's dates are RFC 3339: Post::time is one when it can be read; anything else gives way to
// the feed's own time.
std::string entryUpdated(const forum::Post& post, std::chrono::sys_seconds fallback) {
    // A time that timePointOfIsoTime cannot read falls back to the feed's updated time, so every
    // entry still has a valid date.
    const auto point = forum::timePointOfIsoTime(post.time);
    return forum::forumTimeOfUnixSeconds((point ? *point : fallback).time_since_epoch().count());
}

} // namespace

std::string atomFeedTitle(const AtomFeedHeading& heading) {
    std::string title = "tieba-search: " + heading.target;
    // Target "rust" with bar "cpp" gives "tieba-search: rust (cpp)"; an empty bar adds nothing.
    if (!heading.bar.empty()) {
        title += " (" + heading.bar + ")";
    }
    return title;
}

void AtomWriter::begin() {
    const std::string title = atomFeedTitle(heading_);
    out_ << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
         << "<feed xmlns=\"http://www.w3.org/2005/Atom\" xmlns:t=\"" << fieldsNamespace << "\">\n"
         << "  <title>" << escapedText(title) << "</title>\n"
         << "  <id>urn:x-tieba-search:search:" << percentEncoded(xmlSafeText(heading_.target))
         << ":" << percentEncoded(xmlSafeText(heading_.bar)) << "</id>\n"
         << "  <updated>"
         << forum::forumTimeOfUnixSeconds(heading_.updated.time_since_epoch().count())
         << "</updated>\n"
         << "  <author><name>tieba-search-cli</name></author>\n"
         << "  <generator>tieba-search-cli</generator>\n";
}

void AtomWriter::write(const forum::Post& post) {
    out_ << "  <entry>\n"
         << "    <title>" << escapedText(post.title) << "</title>\n";
    const std::string id = entryId(post);
    // Only an id taken from an http(s) address gets a link; the urn ids built above never start
    // with "http".
    if (id.rfind("http", 0) == 0) {
        out_ << "    <link href=\"" << xmlEscaped(id) << "\"/>\n";
    }
    out_ << "    <id>" << xmlEscaped(id) << "</id>\n"
         << "    <updated>" << entryUpdated(post, heading_.updated) << "</updated>\n";
    // An author or bar that is empty after xmlSafeText leaves out its element.
    if (const std::string author = xmlSafeText(post.author); !author.empty()) {
        out_ << "    <author><name>" << xmlEscaped(author) << "</name></author>\n";
    }
    if (const std::string bar = xmlSafeText(post.bar); !bar.empty()) {
        out_ << "    <category term=\"" << xmlEscaped(bar) << "\"/>\n";
    }
    out_ << "    <summary>" << escapedText(post.snippet) << "</summary>\n";
    const auto texts = postFieldTexts(post);
    // Every exported field is written, empty ones included, as a t: element named from
    // postFieldNames in the same order as postFieldTexts.
    for (std::size_t i = 0; i < postFieldCount; ++i) {
        out_ << "    <t:" << postFieldNames[i] << ">" << escapedText(texts[i])
             << "</t:" << postFieldNames[i] << ">\n";
    }
    out_ << "  </entry>\n";
}

void AtomWriter::end() {
    out_ << "</feed>\n";
}

} // namespace tieba::cli
