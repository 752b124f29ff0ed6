// The baseline of the command line's page loop: the same result pages fetched by a bare libcurl
// loop, one easy handle, bodies kept in memory and thrown away, nothing parsed or written.
//   bare_curl_pages <base address> <pages>
#include <curl/curl.h>

#include <cstdlib>
#include <string>

namespace {

std::size_t keep(char* data, std::size_t size, std::size_t count, void* into) {
    static_cast<std::string*>(into)->append(data, size * count);
    return size * count;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        return 2;
    }
    const std::string base = argv[1];
    const int pages = std::atoi(argv[2]);
    curl_global_init(CURL_GLOBAL_DEFAULT);
    CURL* easy = curl_easy_init();
    std::string body;
    const std::string form = "ie=utf-8&word=";
    int failures = 0;
    for (int page = 1; page <= pages; ++page) {
        const std::string address =
            base +
            "/f/search/res?isnew=1&kw=&qw=%78&rn=10&un=&sm=1&sd=&ed=&pn=" + std::to_string(page);
        body.clear();
        curl_easy_setopt(easy, CURLOPT_URL, address.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, form.c_str());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &keep);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
        failures += curl_easy_perform(easy) == CURLE_OK && !body.empty() ? 0 : 1;
    }
    curl_easy_cleanup(easy);
    curl_global_cleanup();
    return failures == 0 ? 0 : 1;
}
