#pragma once
// Asynchronous HTTP GET on one worker thread (libcurl's multi interface, so many requests
// share it); every answer comes back on the engine thread through the director's queue.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace host {

// status: the HTTP status, or 0 when no complete answer arrived (network error, time-out,
// truncated or oversized body, refused file name); header: the last response's header text;
// body: the response text, or with a raw download the written file's full path.
using HttpCallback = std::function<void(int status, const std::string& header, const std::string& body)>;

struct HttpOptions {
    long connectTimeoutMs = 10'000;
    long totalTimeoutMs = 30'000;
    // A body longer than this fails the request.
    std::size_t maxBodyBytes = std::size_t{4} << 20;
};

// Whether a raw download may be stored under `name` in the writable folder: a plain file
// name (not empty, no folder separator, no "..", not hidden, no control character) that is
// none of the game's own files. On refusal `why` says what is wrong.
bool isPlainFileName(std::string_view name, std::string* why = nullptr);
// The game's own files in the writable folder, compared without regard to case.
void addReservedFileName(std::string name);
std::vector<std::string> reservedFileNames();

class HttpClient {
public:
    static HttpClient& instance();
    ~HttpClient();

    void setOptions(const HttpOptions& options);
    HttpOptions options() const;

    // Engine thread. The callback runs exactly once, later, on the engine thread, also on
    // every failure. With `raw` the body of a 200 answer is written to the writable folder
    // as `rawName` (replacing the file at once, never leaving a partial one).
    void get(const std::string& url, HttpCallback callback, bool raw = false, const std::string& rawName = "");

    // Requests whose callback has not run yet (engine thread).
    std::size_t pendingCount() const { return pending_.size(); }

    struct Result {
        int status = 0;
        std::string header;
        std::string body;
        std::string error;  // why the request failed, for the log
    };

private:
    HttpClient();
    struct Job;
    struct Worker;
    void deliver(std::uint64_t id, Result result);
    void fail(std::uint64_t id, const std::string& why);

    struct Pending {
        std::string url;
        HttpCallback callback;
    };
    // Touched only on the engine thread: callbacks (and what they capture) are made, run
    // and destroyed there, never on the worker.
    std::unordered_map<std::uint64_t, Pending> pending_;
    std::uint64_t nextId_ = 1;

    mutable std::mutex optionsMutex_;
    HttpOptions options_;

    std::unique_ptr<Worker> worker_;
};

}  // namespace host
