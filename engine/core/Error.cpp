/*
 * Captures readable stack traces and passes errors to one replaceable handler, which logs them by
 * default. A ScriptError takes its trace while being constructed, and reportError later hands
 * message and trace to the handler.
 */
#include "engine/core/Error.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Log.h"

namespace engine {
namespace {

// "binary(mangled+0x1f) [0x...]" -> "demangled+0x1f"
std::string demangleFrame(const char* frame) {
    std::string s(frame);
    auto open = s.find('('), plus = s.find('+', open == std::string::npos ? 0 : open);
    // A frame without a symbol name, such as "game(+0x1f)", is returned unchanged.
    if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return s;
    std::string mangled = s.substr(open + 1, plus - open - 1);
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), std::free);
    if (status != 0 || !name) return s;
    // Keeps the offset up to the closing bracket: "game(_Z3foov+0x1f)" becomes "foo()+0x1f".
    return name.get() + s.substr(plus, s.find(')', plus) - plus);
}

void logError(const std::string& message, const std::string& trace) {
    log::write("error: " + message);
    log::write(trace);
}

ErrorHandler& handler() {
    static ErrorHandler h = logError;
    return h;
}

}  // namespace

std::string currentStackTrace(int skip) {
    void* frames[64];
    int n = backtrace(frames, 64);
    std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames, n), std::free);
    std::string out;
    // Skipped frames are the innermost ones, and numbering restarts at 0 after them.
    for (int i = skip; i < n; ++i) {
        out += "  #" + std::to_string(i - skip) + " ";
        out += symbols ? demangleFrame(symbols.get()[i]) : std::string("?");
        out += '\n';
    }
    return out;
}

// Skips two frames, currentStackTrace and this constructor, so the trace starts where the error
// was made.
ScriptError::ScriptError(const std::string& message)
    : std::runtime_error(message), trace_(currentStackTrace(2)) {}

ScriptError::ScriptError(const std::string& message, std::string stackTrace)
    : std::runtime_error(message), trace_(std::move(stackTrace)) {}

// An empty function would throw when called, so it is replaced by the logging default.
void setErrorHandler(ErrorHandler h) { handler() = h ? std::move(h) : ErrorHandler(logError); }

void reportError(const std::string& message, const std::string& trace) {
    // A handler that throws must not take the engine down with it.
    try {
        handler()(message, trace);
    } catch (...) {
        log::write("error handler failed while reporting: " + message);
    }
}

}  // namespace engine
