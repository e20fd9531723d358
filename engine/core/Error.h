#pragma once
// Errors raised by game code carry the stack of the place that raised them; every engine
// delivery (touch, action step, timer, node event, posted callback) catches them and hands
// them to one error handler instead of letting them escape.
#include <functional>
#include <stdexcept>
#include <string>

namespace engine {

std::string currentStackTrace(int skip = 1);

class ScriptError : public std::runtime_error {
public:
    explicit ScriptError(const std::string& message);
    const std::string& stackTrace() const { return trace_; }

private:
    std::string trace_;
};

using ErrorHandler = std::function<void(const std::string& message, const std::string& stackTrace)>;

// The handler the engine reports escaped errors to. Defaults to (and null restores) logging them.
void setErrorHandler(ErrorHandler handler);
void reportError(const std::string& message, const std::string& stackTrace);

// Runs f; an exception leaving it is reported and swallowed. Returns false if one did.
template <class F>
bool guarded(F&& f) {
    try {
        f();
        return true;
    } catch (const ScriptError& e) {
        reportError(e.what(), e.stackTrace());
    } catch (const std::exception& e) {
        reportError(e.what(), currentStackTrace());
    } catch (...) {
        reportError("unknown error", currentStackTrace());
    }
    return false;
}

}  // namespace engine
