/*
 * Runs the backend service inside the test process and talks to it over loopback HTTP. TestBackend
 * fills the options, starts the service and keeps the outcome in started and error, which a test
 * checks before it sends anything. Its request helpers put a path without a leading slash behind
 * the base URL and go through Call. Time stands still at now until a test adds milliseconds to it.
 */
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../support/BackendCall.h"
#include "localbackend/LocalBackend.h"

namespace oudiro::localbackend::test {

using Json = nlohmann::json;

using Reply = testsupport::HttpReply;

// Plain HTTP requests, each bounded by a time-out.
inline Reply Call(const std::string& method, const std::string& url, const std::string& token = "",
                  const std::string& body = "", const std::string& authScheme = "token",
                  const std::vector<std::string>& extraHeaders = {}) {
    return testsupport::HttpCall(method, url, token, body, authScheme, extraHeaders);
}

inline std::string FixturesDir() {
    return std::string(OUDIRO_TEST_DIR) + "/../../data/backend";
}

constexpr const char* AdminToken = "test-admin-token-0123456789";

// A running service over the repository's fixtures, on a free loopback port, with a virtual clock.
class TestBackend {
public:
    explicit TestBackend(const std::string& database = ":memory:", size_t maxBody = 64 * 1024,
                         const std::function<void(BackendOptions&)>& adjust = {}) {
        BackendOptions options;
        options.databasePath = database;
        options.fixturesDir = FixturesDir();
        options.adminToken = AdminToken;
        options.supportCredential = "c3BdqR1zdMIdrJFirx9aoZ2nKNsslK0oOM22m9EsjiY6";
        options.maxBodyBytes = maxBody;
        options.maxDelayMs = 2000;
        // The lambda holds this object's address. Since now is declared before backend, it is
        // still alive while the backend is being destroyed.
        options.clock = [this] { return now.load(); };
        // Runs after the defaults and before the backend is built, so a test can replace any
        // option set above, the clock included.
        if (adjust) adjust(options);
        backend = std::make_unique<LocalBackend>(options);
        // A gtest ASSERT cannot be used in a constructor, so a failed start is only recorded here;
        // tests open with ASSERT_TRUE(b.started) << b.error.
        started = backend->Start(&error);
    }

    std::string Url(const std::string& path) const { return backend->BaseUrl() + path; }
    Reply Get(const std::string& path, const std::string& token = "", const std::string& body = "") {
        return Call("GET", Url(path), token, body);
    }
    Reply Post(const std::string& path, const Json& body, const std::string& token = "") {
        return Call("POST", Url(path), token, body.dump());
    }
    Reply Send(const std::string& method, const std::string& path, const Json& body,
               const std::string& token = "") {
        // A null body goes out as no body at all; dump() would send the text "null".
        return Call(method, Url(path), token, body.is_null() ? "" : body.dump());
    }
    // A POST named by a request key, as the cloud client sends every POST.
    Reply PostKeyed(const std::string& path, const Json& body, const std::string& token,
                    const std::string& key) {
        return Call("POST", Url(path), token, body.dump(), "token", {"Idempotency-Key: " + key});
    }

    // Registers and logs in a player; returns its token (empty on failure) and fills the id.
    std::string NewPlayer(const std::string& name, int64_t* id = nullptr) {
        // The password is derived from the name, so a test can log in again by itself: "faulty"
        // has "secret-faulty".
        Reply made = Post("api/account/user/.json", {{"username", name},
                                                     {"password", "secret-" + name},
                                                     {"email", name + "@example.org"},
                                                     {"app", "trix"}});
        if (made.status != 201) return {};
        Reply login = Post("api/account/api-token-auth/.json",
                           {{"username", name}, {"password", "secret-" + name}, {"app", "trix"}});
        if (login.status != 200) return {};
        if (id) *id = made.json()["id"].get<int64_t>();
        return login.json()["token"].get<std::string>();
    }

    Json Profile(int64_t id, const std::string& token) {
        return Get("api/v2/trix/trixprofile/" + std::to_string(id) + "/.json", token).json();
    }
    // Read with the administrator's token, so a test needs only the player's id.
    int64_t Coins(int64_t id) { return Profile(id, AdminToken)["balance"]["coins"].get<int64_t>(); }
    int64_t Gems(int64_t id) { return Profile(id, AdminToken)["balance"]["gems"].get<int64_t>(); }

    std::atomic<int64_t> now{1767225600000};  // 2026-01-01T00:00:00Z
    std::unique_ptr<LocalBackend> backend;
    bool started = false;
    std::string error;
};

}  // namespace oudiro::localbackend::test
