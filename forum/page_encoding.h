#pragma once

#include "platform/icu_codec.h"

#include <optional>
#include <string_view>

// The code page a page of the forum is written in, as the page itself declares it. The forum has
// served its result pages in GBK for years, and some of them now in UTF-8.
namespace tieba::forum {

// The code page a charset label names, any letter case, white space and quotes around it left out:
// GBK for "gbk", "gb2312", "x-gbk" and their kin; GB18030; Big5; UTF-8 for "utf-8" and "utf8".
// nullopt for a label this program does not read.
//   "UTF-8" => Utf8; " \"GB2312\" " => Gbk; "iso-8859-1" => nullopt
std::optional<platform::CodePage> codePageOfLabel(std::string_view label);

// The charset parameter of a Content-Type value, or nullopt when it has none:
//   "text/html; charset=\"UTF-8\"" => "UTF-8"; "text/html" => nullopt
std::optional<std::string_view> charsetOfContentType(std::string_view contentType);

// The charset of the page's first <meta charset="..."> or <meta http-equiv="Content-Type"
// content="...; charset=..."> whose label this program reads, sought in the page's head: before
// its <body> and within its first 64 KiB, comments left out.
std::optional<platform::CodePage> metaDeclaredCodePage(std::string_view page);

// The page's code page, first found of: a UTF-8 byte order mark, the Content-Type header's charset,
// the head's <meta> declaration; GBK when none names a code page this program reads.
//   ("text/html; charset=utf-8", "<meta charset=\"gbk\">") => Utf8
//   (nullopt, "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=GB18030\">") =>
//   Gb18030 (nullopt, "<div class=\"s_post\">") => Gbk
platform::CodePage declaredPageEncoding(std::optional<std::string_view> contentType,
                                        std::string_view page);

} // namespace tieba::forum
