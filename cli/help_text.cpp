/*
 * Builds the bilingual --help text from addOptions' registration: helpText registers the options
 * on a fresh CLI11 app, and helpOf walks that app's non-positional options to print each one's
 * names and indented description. Fixed sections on fields, sorting, login, locale, proxies and
 * exit statuses follow.
 */
#include "cli/help_text.h"

#include "cli/option_table.h"
#include "cli/post_fields.h"

#include <algorithm>

namespace tieba::cli {
namespace {

std::string optionNames(const CLI::Option& option) {
    std::string names;
    for (const std::string& name : option.get_snames()) {
        names += "-" + name + ", ";
    }
    // With no short name, four spaces stand in for a "-x, " prefix so that the long names line up
    // down the list.
    if (names.empty()) {
        names = "    ";
    }
    const auto longNames = option.get_lnames();
    for (std::size_t i = 0; i < longNames.size(); ++i) {
        names += (i > 0 ? ", --" : "--") + longNames[i];
    }
    // An option with short name x, long names aa and bb and type name T reads "-x, --aa, --bb T".
    if (!option.get_type_name().empty()) {
        names += " " + option.get_type_name();
    }
    return names;
}

std::string indented(const std::string& lines, std::string_view indent) {
    std::string out;
    std::size_t start = 0;
    // `<=` gives an empty description one indented empty line, and "a\nb" gives
    // indent+"a\n"+indent+"b\n"; a trailing newline adds an indented blank line.
    while (start <= lines.size()) {
        const auto end = std::min(lines.find('\n', start), lines.size());
        out.append(indent).append(lines, start, end - start).append("\n");
        // end is clamped to the size, so a last line without '\n' is still taken, and start then
        // passes the size to stop the loop.
        start = end + 1;
    }
    return out;
}

// The fields as the formats write them, from the one list of their names.
std::string fieldList() {
    std::string list;
    for (const std::string_view name : postFieldNames) {
        list.append(list.empty() ? "" : ", ").append(name);
    }
    return list;
}

std::string describedOptions(const CLI::App& app) {
    std::string text;
    for (const CLI::Option* option : app.get_options()) {
        // Positional arguments are left to the usage line.
        if (option->get_positional()) {
            continue;
        }
        // Each option's names are indented two spaces, its description eight.
        text += "  " + optionNames(*option) + "\n";
        text += indented(option->get_description(), "        ");
    }
    return text;
}

} // namespace

std::string helpOf(const CLI::App& app) {
    std::string text = "Usage / 用法: " + std::string(programName) + " [options] TARGET\n\n";
    text += "Searches the posts of Baidu Tieba for TARGET and writes every post found.\n";
    text += "在百度贴吧的帖子中搜索 TARGET，并写出找到的每一条。\n\n";
    text += "Options / 选项:\n" + describedOptions(app) + "\n";
    text += "Fields of each hit, in this order / 每条结果的字段（按此顺序）:\n";
    text += "  " + fieldList() + "\n";
    text += "  cid: the reply's number when the hit is a reply inside a floor, else empty\n"
            "  (null in JSON).\n";
    text += "  cid：结果为楼中楼回复时的回复编号，否则为空（JSON 中为 null）。\n\n";
    // The sort, login, proxy and exit sections are fixed text, each English paragraph followed by
    // its Chinese counterpart.
    text += "The client interface sorts newest first or by relevance, never oldest first:\n"
            "--sort oldest with --source client is a usage error, and auto keeps the\n"
            "interface's own order once it has turned to it.\n";
    text += "客户端接口只能按最新或相关度排序，不能从旧到新：--sort oldest 与\n"
            "--source client 同用属用法错误；auto 改用该接口后按其自身的顺序。\n\n";
    text += "The mobile search needs your login: BDUSS and STOKEN from a logged-in\n"
            "browser in --cookie-file (man tieba-search-cli: LOGIN). They go to it alone,\n"
            "over https; the file is never written or shown.\n";
    text += "移动版搜索需要您的登录：在 --cookie-file 中提供已登录浏览器的 BDUSS 与\n"
            "STOKEN（见 man tieba-search-cli 的 LOGIN）。它们只经 https 发给移动版搜索；\n"
            "该文件从不写入或显示。\n\n";
    text += "Each retry waits longer than the one before. / 每次重试前的等待逐次加长。\n";
    text += "Messages follow LC_ALL, LC_MESSAGES or LANG: Chinese for zh, else English.\n";
    text += "提示信息的语言取自 LC_ALL、LC_MESSAGES 或 LANG：zh 为中文，其余为英文。\n";
    text += "TARGET and --bar are read in the locale's charset (UTF-8, GBK, GB18030...).\n";
    text += "TARGET 与 --bar 按区域设置的字符集读取（UTF-8、GBK、GB18030 等）。\n\n";
    text += "A user name and password go in --proxy only (USER:PASSWORD@HOST:PORT, ':' '@'\n"
            "percent-encoded); libcurl sends them to the proxy alone, and messages show\n"
            "USER:***@. --base-address and --client-address take none.\n";
    text += "用户名和密码只能写在 --proxy 中（USER:PASSWORD@HOST:PORT，\n"
            "其中的 ':' '@' 须百分号编码），libcurl 只把它们发给代理，提示信息中\n"
            "显示为 USER:***@；--base-address 与 --client-address 不接受用户名和密码。\n\n";
    text += "Exit status / 退出状态:\n";
    text += "  0  at least one post written / 至少写出了一条\n";
    text += "  1  no posts / 没有结果\n";
    text += "  2  usage error / 用法错误\n";
    text += "  3  refused, or verification asked / 被拒绝或要求验证\n";
    text += "  4  no answer after the retries / 重试之后仍无应答\n";
    text += "  5  unrecognised page / 无法识别的页面\n";
    text += "  6  could not write the output / 无法写出结果\n";
    return text;
}

std::string helpText(const CommandLineDefaults& defaults) {
    // The app and RawOptions exist only to register the options on; nothing is parsed and raw is
    // never read.
    CLI::App app{std::string(), std::string(programName)};
    RawOptions raw;
    addOptions(app, raw, defaults);
    return helpOf(app);
}

} // namespace tieba::cli
