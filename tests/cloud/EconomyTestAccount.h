/*
 * Token, account and profile are filled in that order: SignUp stores the token from the
 * authenticate answer, reads the account with it, and ends in FetchProfile, which needs the
 * account's userID for its path. SignUp and FetchProfile pump the engine until their callback has
 * run, while RefreshProfile and SearchProfile return without pumping. Refresh flags and searched
 * ids are logged in public vectors, so a test can check what a service asked for.
 */
#pragma once

// An account for the economy services' tests: signs a new player up and in on the local backend
// through the request provider, refreshes the own profile from it and searches profiles by id.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../support/LoopbackCloud.h"
#include "../support/RealTimeFrames.h"
#include "cloud/APIRequestProvider.h"
#include "cloud/CurlHttpClient.h"
#include "cloud/ItemPage.h"
#include "cloud/economy/IEconomyAccount.h"
#include "engine/HeadlessSession.h"

namespace oudiro::test {

using testsupport::PumpUntil;

using testsupport::MakeBackendProvider;

class EconomyTestAccount : public IEconomyAccount {
public:
    // Both arguments are kept as references, so the provider and the engine must outlive this
    // object.
    EconomyTestAccount(APIRequestProvider& requestProvider, Engine& engineRef)
        : provider(requestProvider), engine(engineRef) {}

    // Registers and logs in a new player, then reads its account and profile.
    bool SignUp(const std::string& userName) {
        // done ends the pump and ok carries the outcome, so a refused request returns false once
        // it is answered.
        bool done = false, ok = false;
        auto reg = provider.Post(CloudUrls::AccountUser);
        reg->AddPayloadParameter("username", userName);
        reg->AddPayloadParameter("password", "pass-" + userName);
        reg->AddPayloadParameter("email", userName + "@example.org");
        reg->AddPayloadParameter("app", "trix");
        reg->ContinueWith([&](const APIResponse& r) {
            ok = r.isSuccess;
            done = true;
        });
        if (!PumpUntil(engine, [&] { return done; }) || !ok) return false;
        // The flags are reused; a done left true would end the next pump before its answer came.
        done = ok = false;
        auto login = provider.Post(CloudUrls::AccountAuthenticate);
        login->AddPayloadParameter("username", userName);
        login->AddPayloadParameter("password", "pass-" + userName);
        login->AddPayloadParameter("app", "trix");
        login->ContinueWith([&](const APIResponse& r) {
            if (r.isSuccess) token = CloudJson::parse(r.ResponseText).value("token", "");
            ok = r.isSuccess;
            done = true;
        });
        if (!PumpUntil(engine, [&] { return done; }) || !ok) return false;
        done = ok = false;
        auto current = provider.Get<Account>(CloudUrls::AccountUserCurrent, token);
        current->AddPostfix("app", "trix");
        current->ContinueWith([&](TypedAPIResponse<Account>& r) {
            // ok follows the account pointer rather than r.isSuccess, because the code after the
            // pump dereferences it.
            if (r.isSuccess && r.Read()) account = r.Read();
            ok = account != nullptr;
            done = true;
        });
        if (!PumpUntil(engine, [&] { return done; }) || !ok) return false;
        account->authToken = token;
        return FetchProfile();
    }

    // Needs account to be set. A failed answer leaves the profile held before in place.
    bool FetchProfile() {
        bool done = false;
        auto request =
            provider.Get<Profile>(CloudUrls::ProfileByUserID(provider.CurrentApp, account->userID), token);
        request->ContinueWith([this, &done](TypedAPIResponse<Profile>& r) {
            if (r.isSuccess && r.Read()) SetProfile(r.Read());
            done = true;
        });
        return PumpUntil(engine, [&] { return done; }) && profile != nullptr;
    }

    bool isLoggedIn() const override { return !token.empty(); }
    std::string AuthToken() const override { return token; }
    std::shared_ptr<Profile> CurrentProfile() override { return profile; }
    // The flags are only recorded, not sent. Two calls without an account give two entries in
    // refreshes and leave refreshesAnswered at 0.
    void RefreshProfile(std::int32_t flags) override {
        refreshes.push_back(flags);
        if (!account) return;
        auto request =
            provider.Get<Profile>(CloudUrls::ProfileByUserID(provider.CurrentApp, account->userID), token);
        request->ContinueWith([this](TypedAPIResponse<Profile>& r) {
            if (r.isSuccess && r.Read()) SetProfile(r.Read());
            // Counts failed answers too, and comes after SetProfile, so a test that pumps until
            // the count rises then sees the new profile.
            ++refreshesAnswered;
        });
    }
    void SearchProfile(const std::vector<std::int32_t>& userIDs, ProfilesDelegate onFinish) override {
        searches.push_back(userIDs);
        // A scripted search replaces the request entirely and decides when, and with what,
        // onFinish is called. The ids are logged either way.
        if (scriptedSearch) {
            scriptedSearch(userIDs, std::move(onFinish));
            return;
        }
        auto request = provider.Get<ItemPage<Profile>>(CloudUrls::Profile(provider.CurrentApp), token);
        // Each entry adds its own id postfix: {3, 7} adds id twice, first with 3 and then with 7.
        for (auto id : userIDs) request->AddPostfix("id", std::to_string(id));
        request->ContinueWith([onFinish](TypedAPIResponse<ItemPage<Profile>>& r) {
            std::vector<std::shared_ptr<Profile>> out;
            // A failed answer still calls onFinish, with an empty list, which looks the same to
            // the caller as a search without matches.
            if (r.isSuccess && r.Read())
                for (const auto& p : r.Read()->items) out.push_back(std::make_shared<Profile>(p));
            onFinish(out);
        });
    }
    Event<>& OnLogInSuccess() override { return logInSuccess; }

    // Copies the login token onto the account inside the profile, as SignUp does for its own
    // account. Null is accepted and clears the profile.
    void SetProfile(std::shared_ptr<Profile> value) {
        profile = std::move(value);
        if (profile && profile->userAcc) profile->userAcc->authToken = token;
    }

    std::string token;
    std::shared_ptr<Account> account;
    std::shared_ptr<Profile> profile;
    std::vector<std::int32_t> refreshes;
    int refreshesAnswered = 0;
    std::vector<std::vector<std::int32_t>> searches;
    std::function<void(const std::vector<std::int32_t>&, ProfilesDelegate)> scriptedSearch;
    // No method here raises this event; a test that needs it invokes it directly.
    Event<> logInSuccess;

private:
    APIRequestProvider& provider;
    Engine& engine;
};

}  // namespace oudiro::test
