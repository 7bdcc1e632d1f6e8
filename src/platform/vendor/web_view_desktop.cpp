/*
 * Fetches a page through an injected function and keeps only the text of its title. loadURL gives
 * the fetch a callback; on success the title is stored before signalComplete goes out, so a
 * listener can read title() at once, and on failure the reason goes to signalError and the earlier
 * title stays. The callback checks a weak handle on m_alive, which both dispose() and destruction
 * let expire. fetchWith adapts an HttpTransport to that function type.
 */
#include "platform/vendor/web_view_desktop.hpp"

#include <algorithm>
#include <cctype>

#include "platform/runtime/http_transport.hpp"

namespace platform {

namespace {
constexpr std::size_t kMaxTitleChars = 1000;

// Works byte by byte, so the copy keeps the length of the input and offsets found in it also fit
// the original. The unsigned char parameter matters: std::tolower is undefined for negative
// values.
std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// A single pass that doesn't rescan its output: "&amp;lt;" becomes "&lt;", not "<". Entities
// outside the table are copied unchanged.
std::string decodeEntities(std::string_view s) {
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}, {"&apos;", '\''}};
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        bool matched = false;
        if (s[i] == '&') {
            for (const auto& [name, ch] : kEntities) {
                if (s.substr(i, name.size()) == name) {
                    out += ch;
                    i += name.size();
                    matched = true;
                    break;
                }
            }
        }
        if (!matched) out += s[i++];
    }
    return out;
}
}

WebViewDesktop::WebViewDesktop(FetchPage fetch) : m_fetch(std::move(fetch)) {}

WebViewDesktop::~WebViewDesktop() = default;

void WebViewDesktop::loadURL(const std::string& url) {
    if (!m_fetch) return;
    std::weak_ptr<int> alive = m_alive;
    m_fetch(url, [this, alive](bool ok, std::string bodyOrReason) {
        // Must come before any member is touched, since `this` may already be destroyed.
        if (alive.expired()) return;
        if (!ok) {
            signalError.dispatch(bodyOrReason);
            return;
        }
        m_title = readTitle(bodyOrReason);
        signalComplete.dispatch();
    });
}

void WebViewDesktop::dispose() {
    // m_alive is the sole owner of the old token, so replacing it expires the earlier handles; a
    // later loadURL takes the new token and can be answered.
    m_alive = std::make_shared<int>(0);  // answers still on their way are dropped
}

std::string WebViewDesktop::readTitle(std::string_view html) {
    std::string low = lower(html);
    std::size_t open = low.find("<title");
    if (open == std::string::npos) return {};
    // Looks for the closing bracket separately, so a tag with attributes such as <title lang="en">
    // is accepted.
    std::size_t start = low.find('>', open);
    if (start == std::string::npos) return {};
    ++start;
    std::size_t end = low.find("</title", start);
    if (end == std::string::npos) return {};
    std::string text = decodeEntities(html.substr(start, end - start));
    // Blanks and line breaks fold to one space, none at the ends.
    std::string folded;
    // A blank is added only after a non-blank, so "\n A \n B " folds to "A B " and the last step
    // trims the end.
    for (char c : text) {
        bool blank = std::isspace(static_cast<unsigned char>(c)) != 0;
        if (blank) {
            if (!folded.empty() && folded.back() != ' ') folded += ' ';
        } else {
            folded += c;
        }
    }
    if (!folded.empty() && folded.back() == ' ') folded.pop_back();
    if (folded.size() > kMaxTitleChars) folded.resize(kMaxTitleChars);
    return folded;
}

WebViewDesktop::FetchPage WebViewDesktop::fetchWith(HttpTransport& transport) {
    return [&transport](const std::string& url, Done done) {
        HttpRequest request;
        request.url = url;
        request.timeoutMs = 10000;
        transport.send(std::move(request), [done = std::move(done)](HttpReply reply) {
            if (reply.ok()) done(true, std::move(reply.body));
            else done(false, reply.errorText.empty() ? "status " + std::to_string(reply.status) : reply.errorText);
        });
    };
}

}
