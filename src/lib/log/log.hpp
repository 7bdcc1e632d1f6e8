#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "lib/utils/json.hpp"
#include "lib/utils/number_text.hpp"
#include "lib/utils/value.hpp"

namespace platform {
class EventLoop;
}

namespace lib {

// Text of one log argument: a text unchanged, numbers as JavaScript writes them, a plain
// record as compact JSON, a list as its entries joined by ",".
inline std::string logArgText(const std::string& s) { return s; }
inline std::string logArgText(const char* s) { return s ? s : "null"; }
inline std::string logArgText(bool b) { return b ? "true" : "false"; }
inline std::string logArgText(double d) { return numberToString(d); }
inline std::string logArgText(float d) { return numberToString(d); }
template <class T>
requires std::is_integral_v<T> std::string logArgText(T n) { return std::to_string(n); }
std::string logArgText(const Json& j);
std::string logArgText(const Value& v);

// One named logger, made by Log::use(name). Lines below its threshold or the global level
// cost three comparisons and build no text.
class Logger {
public:
    explicit Logger(std::string name);

    template <class... A>
    void debug(const A&... args) {
        record(1, args...);
    }
    template <class... A>
    void info(const A&... args) {
        record(2, args...);
    }
    template <class... A>
    void warn(const A&... args) {
        record(3, args...);
    }
    template <class... A>
    void error(const A&... args) {
        record(4, args...);
    }
    template <class... A>
    void fatal(const A&... args) {
        record(5, args...);
    }

    // Starts a timer on the runtime's millisecond clock.
    void time(const std::string& name);
    // Milliseconds since time(name), NaN when never started; also records "Time: name ms".
    double timeEnd(const std::string& name);

    // "[name]" for a named logger, empty for the nameless one.
    const std::string& name() const { return m_name; }

    // Whether a line of `level` (1 debug ... 5 fatal) would be kept: lets a caller skip
    // building an argument that only such a line needs.
    bool logs(unsigned level) const;

    bool enabled = true;
    unsigned logLevel = 0;

private:
    template <class... A>
    void record(unsigned level, const A&... args);
    void write(unsigned level, const std::vector<std::string>& parts);

    std::string m_name;
    std::map<std::string, double> m_times;
};

// The recent lines of the process, kept in one text in memory: the body of the error report.
// Lines never go to a console or a file. Only a tail is kept: the report holds the last
// kReportCharacters characters (whole lines), and the text in memory at most twice that.
//   line = time of day + level tag + "[name]" + (" " + argument)...
class Log {
public:
    static constexpr unsigned LOG_LEVEL_ALL = 0;
    static constexpr unsigned LOG_LEVEL_DEBUG = 1;
    static constexpr unsigned LOG_LEVEL_INFO = 2;
    static constexpr unsigned LOG_LEVEL_WARN = 3;
    static constexpr unsigned LOG_LEVEL_ERROR = 4;
    static constexpr unsigned LOG_LEVEL_FATAL = 5;

    // The logger registered under `name`, made on first use with `level`; later calls ignore
    // `level`.
    static Logger& use(const std::string& name, unsigned level = 0);
    static void only(const std::vector<std::string>& names);
    static void except(const std::vector<std::string>& names);

    static constexpr std::size_t kReportCharacters = 150'000;

    // The report: the last uncaught error (or "No Error"), 28 dashes, then the last lines, at
    // most kReportCharacters characters of them.
    static std::string logs();
    static const std::string& logText();
    static const std::string& errorMessage();
    static void setErrorMessage(std::string message);

    static Logger& instance();

    // Routes the loop's uncaught errors here; `listener` becomes errorListener.
    static void logUncaughtErrors(platform::EventLoop& loop, std::function<void(const Value&)> listener = {});
    // Records an uncaught error: "Uncaught " + its text, and hands it to errorListener.
    static void uncaught(const Value& error);

    static unsigned globalLogLevel;
    static std::function<void(const std::string&)> logListener;
    static std::function<void(const Value&)> errorListener;

    template <class... A>
    static void debug(const A&... args) {
        instance().debug(args...);
    }
    template <class... A>
    static void info(const A&... args) {
        instance().info(args...);
    }
    template <class... A>
    static void warn(const A&... args) {
        instance().warn(args...);
    }
    template <class... A>
    static void error(const A&... args) {
        instance().error(args...);
    }
    template <class... A>
    static void fatal(const A&... args) {
        instance().fatal(args...);
    }

    // Tag of a level, eight characters: " [info ]".
    static const char* levelTag(unsigned level);

private:
    friend class Logger;
    static void append(const std::string& line);
};

inline bool Logger::logs(unsigned level) const { return enabled && level >= logLevel && level >= Log::globalLogLevel; }

template <class... A>
void Logger::record(unsigned level, const A&... args) {
    if (!logs(level)) return;
    try {
        write(level, std::vector<std::string>{logArgText(args)...});
    } catch (...) {
        // A line that cannot be built is dropped.
    }
}

}
