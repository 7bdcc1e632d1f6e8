/*
 * Keeps the process's recent log lines in memory and builds the error report from them. A line
 * that passes the checks in Logger::record goes to write, which formats it, then to Log::append,
 * which stores it, trims old lines and calls logListener. The named loggers, the name filters and
 * the text sit in one shared state object. Uncaught errors from the event loop become lines too,
 * and the latest error message also heads the report.
 */
#include "lib/log/log.hpp"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <exception>
#include <limits>
#include <string_view>

#include "lib/utils/json_text.hpp"
#include "platform/runtime/event_loop.hpp"

namespace lib {

namespace {

// `text` and `textCharacters` must change together, as append does: the limits count characters,
// and a stale count would cut the text at the wrong place.
struct LogState {
    std::map<std::string, std::unique_ptr<Logger>> registry;
    std::vector<std::string> only;
    std::vector<std::string> except;
    std::string text;
    std::size_t textCharacters = 0;  // characters (not bytes) in `text`
    std::string errorMessage;
    // Tells an empty error message from no error at all.
    bool hasError = false;
};

// Built at the first call, so a logger made during another file's static initialization finds it
// ready.
LogState& state() {
    static LogState s;
    return s;
}

bool contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// `except` wins over `only`: with only {A, B} and except {B}, A is on while B and C are off. An
// empty `only` admits every name not excepted.
void applyFilter(const std::string& name, Logger& logger) {
    auto& s = state();
    logger.enabled = (s.only.empty() || contains(s.only, name)) && !contains(s.except, name);
}

void applyFilterToAll() {
    for (auto& [name, logger] : state().registry) applyFilter(name, *logger);
}

std::string timeOfDay() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[16];
    std::strftime(buf, sizeof buf, "%H:%M:%S", &local);
    return buf;
}

// The text of an uncaught error: an error object's stack trace, anything else
// "Unknown error: " and its text.
std::string uncaughtText(const Value& error) {
    if (error.isError()) return error.error().stackTrace();
    return "Unknown error: " + error.toString();
}

// Characters of UTF-8 text: every byte that does not continue a sequence.
std::size_t characterCount(std::string_view text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Where the last `limit` characters of `text` begin, moved on to the start of a whole line.
std::size_t tailStart(std::string_view text, std::size_t characters, std::size_t limit) {
    // Example: "ab\ncd\nef\n" has 9 characters; with limit 5, drop is 4 and the cut falls inside
    // "cd", so the result is 6, the start of "ef".
    if (characters <= limit) return 0;
    std::size_t drop = characters - limit;
    std::size_t at = 0;
    // Stops just after the first byte of the last dropped character; the next loop steps over that
    // character's remaining bytes.
    while (at < text.size() && drop > 0) {
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) --drop;
        ++at;
    }
    // A partly dropped line goes whole.
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    // A cut right after a newline already starts a line. When no newline follows the cut, no whole
    // line is left and the tail is empty.
    if (at > 0 && text[at - 1] != '\n') {
        const std::size_t end = text.find('\n', at);
        at = end == std::string_view::npos ? text.size() : end + 1;
    }
    return at;
}

}

unsigned Log::globalLogLevel = Log::LOG_LEVEL_INFO;
std::function<void(const std::string&)> Log::logListener;
std::function<void(const Value&)> Log::errorListener;

std::string logArgText(const Json& j) {
    if (j.is_object()) return jsonText(j);
    return Value(j).toString();
}

std::string logArgText(const Value& v) {
    if (v.isJson()) return logArgText(v.json());
    return v.toString();
}

Logger::Logger(std::string name) : m_name(name.empty() ? "" : "[" + name + "]") {}

// Builds for example "12:30:05 [info ][Shop] bought 3": the tag brings its own leading space, the
// name follows without one. The level was already checked by record.
void Logger::write(unsigned level, const std::vector<std::string>& parts) {
    std::string line = timeOfDay();
    line += Log::levelTag(level);
    line += m_name;
    for (const auto& part : parts) {
        line += ' ';
        line += part;
    }
    Log::append(line);
}

// Starting a name again restarts its timer. timeEnd leaves the entry in place, so one start can be
// measured several times.
void Logger::time(const std::string& name) { m_times[name] = platform::EventLoop::current().nowMs(); }

double Logger::timeEnd(const std::string& name) {
    auto it = m_times.find(name);
    if (it == m_times.end()) return std::numeric_limits<double>::quiet_NaN();
    double elapsed = platform::EventLoop::current().nowMs() - it->second;
    if (it->second != 0) info("Time: " + name, elapsed);
    return elapsed;
}

const char* Log::levelTag(unsigned level) {
    static const char* const kTags[] = {" [all  ]", " [debug]", " [info ]", " [warn ]", " [ERROR]", " [FATAL]"};
    return kTags[std::min(level, 5u)];
}

// The registry owns the loggers and drops none, so callers may keep the reference.
Logger& Log::use(const std::string& name, unsigned level) {
    auto& registry = state().registry;
    auto it = registry.find(name);
    if (it != registry.end()) return *it->second;
    auto logger = std::make_unique<Logger>(name);
    logger->logLevel = level;
    // Names listed before this logger existed count too: one already in `except` starts out
    // disabled.
    applyFilter(name, *logger);
    return *registry.emplace(name, std::move(logger)).first->second;
}

// Names add up over calls, and each call recomputes `enabled` for the registered loggers,
// overwriting a value set by hand.
void Log::only(const std::vector<std::string>& names) {
    auto& s = state();
    s.only.insert(s.only.end(), names.begin(), names.end());
    applyFilterToAll();
}

void Log::except(const std::vector<std::string>& names) {
    auto& s = state();
    s.except.insert(s.except.end(), names.begin(), names.end());
    applyFilterToAll();
}

std::string Log::logs() {
    auto& s = state();
    std::string report = s.hasError ? s.errorMessage : "No Error";
    report += "\n";
    report += std::string(28, '-');
    report += "\n";
    // The text may hold up to twice the report's size between cuts, so the tail is taken again
    // here.
    report.append(s.text, tailStart(s.text, s.textCharacters, kReportCharacters));
    return report;
}

const std::string& Log::logText() { return state().text; }

const std::string& Log::errorMessage() { return state().errorMessage; }

void Log::setErrorMessage(std::string message) {
    state().errorMessage = std::move(message);
    state().hasError = true;
}

// Kept outside the registry, so only() and except() do not reach it.
Logger& Log::instance() {
    static Logger nameless("");
    return nameless;
}

void Log::append(const std::string& line) {
    auto& s = state();
    s.text += line;
    s.text += '\n';
    s.textCharacters += characterCount(line) + 1;
    // The tail is cut now and then, not on every line: twice the report's size at most.
    if (s.textCharacters > 2 * kReportCharacters) {
        const std::size_t start = tailStart(s.text, s.textCharacters, kReportCharacters);
        // Counted before the erase, while the dropped part is still there to count.
        s.textCharacters -= characterCount(std::string_view(s.text).substr(0, start));
        s.text.erase(0, start);
    }
    // Called after the line is stored, without its newline. A listener that logs comes back into
    // append, so it needs its own stop. What it throws is swallowed in Logger::record.
    if (logListener) logListener(line);
}

void Log::logUncaughtErrors(platform::EventLoop& loop, std::function<void(const Value&)> listener) {
    // An empty listener keeps the one set earlier.
    if (listener) errorListener = std::move(listener);
    // The hook holds no listener itself; uncaught reads errorListener at the time of the error, so
    // it can be replaced later.
    loop.setUncaughtErrorHook([](std::exception_ptr error) { uncaught(exceptionValue(error)); });
}

void Log::uncaught(const Value& error) {
    std::string text = uncaughtText(error);
    instance().error("Uncaught " + text);
    // Set even when the line above was filtered out, and before the listener runs, so a listener
    // calling logs() finds this error in the report.
    setErrorMessage(text);
    if (errorListener) errorListener(error);
}

}
