/*
 * Performs HTTP GETs off the engine thread and brings the outcome back to it. get() files the
 * callback in pending_ under a fresh id and submits a Job to the Worker, whose loop turns it into
 * a curl easy handle plus a Transfer that collects header and body. When curl reports the handle
 * done, finish() builds a Result and posts it to the Director, whose queue runs deliver() to look
 * the id up and call back. The queue of incoming jobs and the stop flag are shared between the
 * threads under the Worker's mutex.
 */
#include "host/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <thread>

#include "engine/core/Director.h"
#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"

namespace host {
namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    // tolower() is undefined for negative values, which a plain char can hold for bytes above
    // 0x7f, hence the cast.
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::mutex& reservedMutex() {
    static std::mutex m;
    return m;
}

std::vector<std::string>& reserved() {
    // What the game itself keeps in the writable folder: the key-value store, the saved
    // photo and the album.
    static std::vector<std::string> names{lower(engine::KeyValueStore::kFileName), "screenshot.png", "album"};
    return names;
}

}  // namespace

void addReservedFileName(std::string name) {
    std::lock_guard lock(reservedMutex());
    auto key = lower(name);
    auto& names = reserved();
    // Names are kept in lower case and once each, so adding "Save.dat" after "save.dat" changes
    // nothing.
    if (std::find(names.begin(), names.end(), key) == names.end()) names.push_back(key);
}

std::vector<std::string> reservedFileNames() {
    std::lock_guard lock(reservedMutex());
    // The copy is made while the lock is held, so callers can walk it without holding the mutex.
    return reserved();
}

bool isPlainFileName(std::string_view name, std::string* why) {
    auto refuse = [&](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (name.empty()) return refuse("the name is empty");
    if (name.size() > 255) return refuse("the name is too long");
    if (name.find('/') != name.npos || name.find('\\') != name.npos) return refuse("the name holds a folder separator");
    // Two dots are refused anywhere, so "a..b" fails as well as "..".
    if (name.find("..") != name.npos) return refuse("the name holds \"..\"");
    if (name.front() == '.') return refuse("the name is hidden");
    // Read as unsigned so that UTF-8 bytes pass: 0xC3 is 195 here, but as a signed char it would
    // be -61 and count as below 0x20.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f) return refuse("the name holds a control character");
    // Both sides are in lower case, so "Screenshot.PNG" is refused too; on a file system that
    // ignores case it would overwrite the saved photo.
    auto key = lower(name);
    for (const auto& r : reservedFileNames())
        if (key == r) return refuse("the name is one of the game's own files");
    return true;
}

// ------------------------------------------------------------------------------------------

struct HttpClient::Job {
    std::uint64_t id = 0;
    std::string url;
    std::string rawTarget;  // full path; empty when the body is handed back as text
    HttpOptions options;
};

namespace {

struct Transfer {
    HttpClient::Result result;
    std::string rawTarget;
    std::size_t limit = 0;
    bool tooLarge = false;
    // curl keeps raw pointers to this buffer and to the Transfer itself, so a Transfer must stay
    // at one address until its easy handle is cleaned up.
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // Tested before appending, so a body of exactly `limit` bytes still passes. With a limit of 10
    // and 8 bytes held, a chunk of 2 is taken and a chunk of 3 aborts. The bytes counted are those
    // after decompression.
    if (t->result.body.size() + n > t->limit) {
        t->tooLarge = true;
        return 0;  // anything but n aborts the transfer
    }
    t->result.body.append(data, n);
    return n;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    std::string_view line(data, n);
    // A new status line starts a new response (a redirect, "100 Continue"): keep only the last.
    if (line.starts_with("HTTP/")) t->result.header.clear();
    t->result.header.append(line);
    return n;
}

}  // namespace

struct HttpClient::Worker {
    // The thread starts in the constructor's body, once the other members are initialised, because
    // run() uses them straight away.
    Worker() : multi(curl_multi_init()) { thread = std::thread([this] { run(); }); }

    ~Worker() {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        // Wakes the loop out of its poll so that it sees `stop` now. The multi handle may be freed
        // only after the join, since the worker uses it until it returns.
        curl_multi_wakeup(multi);
        thread.join();
        curl_multi_cleanup(multi);
    }

    void submit(Job job) {
        {
            std::lock_guard lock(mutex);
            incoming.push_back(std::move(job));
        }
        // curl_multi_wakeup() may be called from another thread. If the worker is not polling yet,
        // its next poll returns at once, so the job doesn't sit out the wait.
        curl_multi_wakeup(multi);
    }

    // Runs on the worker thread. The Transfer is owned by `active` from the end of this method
    // until finish() erases it or the loop shuts down.
    void start(Job& job) {
        auto t = std::make_unique<Transfer>();
        t->rawTarget = std::move(job.rawTarget);
        t->limit = job.options.maxBodyBytes;
        CURL* easy = curl_easy_init();
        if (!easy) {
            post(job.id, Result{0, {}, {}, "cannot start a transfer"});
            return;
        }
        curl_easy_setopt(easy, CURLOPT_URL, job.url.c_str());
        // Signals would reach the whole process from a worker thread.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, job.options.connectTimeoutMs);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, job.options.totalTimeoutMs);
        // Addresses come from the network: never let one reach local files or other schemes.
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
        // Lets curl give up early when the server announces too large a size; onBody() enforces
        // the limit on what really arrives.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job.options.maxBodyBytes));
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, t.get());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorBuffer);
        // finish() gets nothing but the easy handle from curl and finds the Transfer again through
        // this pointer.
        curl_easy_setopt(easy, CURLOPT_PRIVATE, static_cast<void*>(t.get()));
        curl_multi_add_handle(multi, easy);
        // The address is read before the move, which leaves `t` null.
        Transfer* key = t.get();
        active[key] = Active{std::move(t), easy, job.id};
    }

    void finish(CURL* easy, CURLcode code) {
        void* priv = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &priv);
        auto* t = static_cast<Transfer*>(priv);
        Result r = std::move(t->result);
        if (code == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            r.status = static_cast<int>(status);
            if (!t->rawTarget.empty()) {
                // A raw request never hands back the response text. A 404, for instance, is
                // delivered with status 404 and its header, but an empty body and no file written.
                std::string body = std::move(r.body);
                r.body.clear();
                // Only a good answer is stored: an error page must never pass for a cached file.
                if (r.status == 200) {
                    if (engine::FileUtils::instance().writeFileAtomic(t->rawTarget, body)) {
                        r.body = t->rawTarget;
                    } else {
                        r.status = 0;
                        r.error = "cannot write " + t->rawTarget;
                    }
                }
            }
        } else {
            // A time-out halfway can leave part of a body behind; it is dropped so that status 0
            // never comes with partial text. Header text already received is kept.
            r.status = 0;
            r.body.clear();
            // When onBody() stops a transfer, curl reports a mere write error; the flag is what
            // tells this case apart.
            if (t->tooLarge || code == CURLE_FILESIZE_EXCEEDED)
                r.error = "the body is larger than " + std::to_string(t->limit) + " bytes";
            else
                r.error = std::string(curl_easy_strerror(code)) + (t->errorBuffer[0] ? std::string(": ") + t->errorBuffer : "");
        }
        // The id is copied out first because erasing the entry destroys the Transfer. The easy
        // handle goes before it, as it still points into it.
        std::uint64_t id = active[t].id;
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        active.erase(t);
        post(id, std::move(r));
    }

    // Called from the worker and, through fail(), from the engine thread. The lambda touches the
    // client only when the director runs it.
    static void post(std::uint64_t id, Result r) {
        engine::Director::instance().post(
            [id, r = std::move(r)]() mutable { HttpClient::instance().deliver(id, std::move(r)); });
    }

    void run() {
        for (;;) {
            std::vector<Job> jobs;
            {
                std::lock_guard lock(mutex);
                if (stop) break;
                // Swapping the queue out keeps the lock short: submit() never waits while
                // transfers are being set up.
                jobs.swap(incoming);
            }
            for (auto& job : jobs) start(job);
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            // finish() removes the handle, which invalidates `msg`, so both values are read from
            // it beforehand and it isn't used again.
            while (CURLMsg* msg = curl_multi_info_read(multi, &left))
                if (msg->msg == CURLMSG_DONE) finish(msg->easy_handle, msg->data.result);
            // Sleeps until a socket is ready, a wakeup arrives or a second has passed.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        // Shutting down with the process: answers still in flight are dropped.
        for (auto& [key, a] : active) {
            curl_multi_remove_handle(multi, a.easy);
            curl_easy_cleanup(a.easy);
        }
        active.clear();
    }

    std::mutex mutex;
    std::vector<Job> incoming;
    bool stop = false;
    CURLM* multi;
    // Worker thread only.
    struct Active {
        std::unique_ptr<Transfer> transfer;
        CURL* easy = nullptr;
        std::uint64_t id = 0;
    };
    std::unordered_map<Transfer*, Active> active;
    std::thread thread;
};

// ------------------------------------------------------------------------------------------

HttpClient& HttpClient::instance() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    // Made first so that it outlives the worker, which writes raw downloads through it.
    engine::FileUtils::instance();
}

HttpClient::~HttpClient() {
    // The worker must be joined and its handles freed before curl's global state goes.
    worker_.reset();
    curl_global_cleanup();
}

void HttpClient::setOptions(const HttpOptions& options) {
    std::lock_guard lock(optionsMutex_);
    options_ = options;
}

HttpOptions HttpClient::options() const {
    std::lock_guard lock(optionsMutex_);
    return options_;
}

void HttpClient::get(const std::string& url, HttpCallback callback, bool raw, const std::string& rawName) {
    std::uint64_t id = nextId_++;
    // Registered before the file name is checked, so that a refusal finds its callback through the
    // same path as an answer.
    pending_[id] = Pending{url, std::move(callback)};
    if (raw) {
        std::string why;
        if (!isPlainFileName(rawName, &why)) {
            fail(id, "refused the file name \"" + rawName + "\": " + why);
            return;
        }
    }
    Job job;
    job.id = id;
    job.url = url;
    // A snapshot: later setOptions() calls don't affect requests already submitted.
    job.options = options();
    if (raw) job.rawTarget = engine::FileUtils::instance().getWritablePath() + rawName;
    if (!worker_) worker_ = std::make_unique<Worker>();
    worker_->submit(std::move(job));
}

void HttpClient::fail(std::uint64_t id, const std::string& why) {
    // Still answered later and on the engine thread, like every other outcome.
    Worker::post(id, Result{0, {}, {}, why});
}

void HttpClient::deliver(std::uint64_t id, Result result) {
    auto it = pending_.find(id);
    if (it == pending_.end()) return;
    // Taken out of the map before the callback runs, because the callback may call get() and so
    // change pending_. By then this request no longer counts in pendingCount().
    Pending p = std::move(it->second);
    pending_.erase(it);
    if (!result.error.empty()) engine::log::write("httpGet " + p.url + " failed: " + result.error);
    if (p.callback) engine::guarded([&] { p.callback(result.status, result.header, result.body); });
}

}  // namespace host
