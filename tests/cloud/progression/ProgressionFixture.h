/*
 * Base for the progression tests: it adds a signed-in account, control of the server clock and
 * shortcuts for answering and inspecting HTTP exchanges. Services are built on source, which looks
 * up account at each call, so a test can swap the account midway. Reply and the answered set
 * together keep track of which exchange gets the next answer. NetworkTime is static state shared
 * between tests, so the destructor puts it back.
 */
#pragma once

#include <cstdio>
#include <ctime>
#include <memory>
#include <set>
#include <string>

#include "../ProviderFixture.h"
#include "appservices/NetworkTime.h"
#include "cloud/progression/ProgressionAccount.h"
#include "cloud/records/AccountRecords.h"

namespace oudiro::test {

// A provider on a scripted client and a swappable signed-in account.
class ProgressionFixture : public ProviderFixture {
protected:
    std::shared_ptr<Account> account = MakeAccount(7, "player7", "tok-a", "JO");
    // The lambda reads the member when called, so assigning account takes effect at the next
    // lookup and a null account means signed out.
    CurrentAccountSource source = [this] { return std::shared_ptr<const Account>(account); };

    ~ProgressionFixture() override {
        NetworkTime::SetDeviceClock({});
        NetworkTime::SetServerTime(NetworkTime::LocalTime());
    }

    static std::shared_ptr<Account> MakeAccount(int id, const std::string& name, const std::string& token,
                                                const std::string& country) {
        auto a = std::make_shared<Account>();
        a->userID = id;
        a->userName = name;
        a->authToken = token;
        a->country = country;
        a->url = "https://backend.test/api/account/user/" + std::to_string(id) + "/";
        return a;
    }
    // Answers the next exchange and runs the frames that send and deliver it.
    // An exchange already sent and waiting is answered first.
    void Reply(int status, const std::string& body) {
        // Exchanges are searched oldest first, so successive Reply calls answer waiting requests
        // in the order they were sent.
        for (const auto& sent : http->sent) {
            if (!sent.completed && !sent.aborted && !answered.count(sent.id)) {
                answered.insert(sent.id);
                http->Answer(sent.id, FakeHttpClient::Reply(status, body));
                // Running frames can add to http->sent, so the function returns here and does not
                // go on iterating.
                Frames(3);
                return;
            }
        }
        http->Script(FakeHttpClient::Reply(status, body));
        // The request has not been sent yet, so its id is predicted: one above the last, for
        // example 5 after 4, or 1 when nothing was sent. This relies on the client numbering
        // exchanges consecutively.
        answered.insert(http->sent.empty() ? 1 : http->sent.back().id + 1);
        Frames(3);
    }
    // An index past the last request throws; a request without the header gives an empty string.
    std::string Token(std::size_t i) const {
        for (const auto& [k, v] : http->sent.at(i).request.headers)
            if (k == "Authorization") return v;
        return {};
    }
    std::string Url(std::size_t i) const { return http->sent.at(i).request.url; }
    // The body in its compact form, key order kept.
    std::string Body(std::size_t i) const {
        const std::string& body = http->sent.at(i).request.body;
        // An empty body is returned as it is, because parsing it would throw.
        return body.empty() ? body : CloudJson::parse(body).dump();
    }
    // At least one request must have been sent.
    std::string LastBody() const { return Body(http->sent.size() - 1); }
    std::set<HttpRequestId> answered;
    static DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
        std::tm tm{};
        // tm counts years from 1900 and months from 0, so June 2026 becomes 126 and 5. timegm
        // reads the fields as UTC, which keeps the result independent of the machine's time zone.
        tm.tm_year = y - 1900;
        tm.tm_mon = mo - 1;
        tm.tm_mday = d;
        tm.tm_hour = h;
        tm.tm_min = mi;
        tm.tm_sec = s;
        return DateTime::FromUnixSeconds(timegm(&tm));
    }
    static std::string Format(int y, int mo, int d, int h, int mi, int s) {
        char text[32];
        std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", y, mo, d, h, mi, s);
        return text;
    }
    // Fixes the server clock at t.
    static void ServerAt(DateTime t) {
        // The device clock is pinned to a constant before the server time is set, so real time
        // passing during a test does not shift the result.
        const DateTime device = DateTime::FromUnixSeconds(1'700'000'000);
        NetworkTime::SetDeviceClock([device] { return device; });
        NetworkTime::SetServerTime(t);
    }
};

}  // namespace oudiro::test
