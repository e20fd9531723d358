#pragma once
// Errors raised by game code carry the stack of the place that raised them; every engine
// delivery (touch, action step, timer, node event, posted callback) catches them and hands
// them to one error handler instead of letting them escape.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace engine {

std::string currentStackTrace(int skip = 1);

// Raise this (rather than a plain std::exception) where the place that failed should show in
// the logged stack: it is taken when the error is made, before the stack unwinds.
class ScriptError : public std::runtime_error {
public:
    explicit ScriptError(const std::string& message);
    // Keeps the stack of an earlier error, for one that adds context on its way up.
    ScriptError(const std::string& message, std::string stackTrace);
    const std::string& stackTrace() const { return trace_; }

private:
    std::string trace_;
};

using ErrorHandler = std::function<void(const std::string& message, const std::string& stackTrace)>;

// The handler the engine reports escaped errors to. Defaults to (and null restores) logging them.
void setErrorHandler(ErrorHandler handler);
void reportError(const std::string& message, const std::string& stackTrace);

// Runs f; an exception leaving it is reported and swallowed. Its message when one did.
template <class F>
std::optional<std::string> guardedError(F&& f) {
    std::string message;
    try {
        f();
        return std::nullopt;
    } catch (const ScriptError& e) {
        message = e.what();
        reportError(message, e.stackTrace());
    } catch (const std::exception& e) {
        message = e.what();
        reportError(message, currentStackTrace());
    } catch (...) {
        message = "unknown error";
        reportError(message, currentStackTrace());
    }
    return message;
}

// The same; false if an exception was reported.
template <class F>
bool guarded(F&& f) {
    return !guardedError(std::forward<F>(f));
}

}  // namespace engine
