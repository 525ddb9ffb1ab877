/*
 * Answers a repeated POST from the database instead of running it again. Serve derives a scope and
 * a fingerprint from the request, looks for a stored answer, and otherwise runs the handler with
 * the store's changes held back. The handler's changes and the sealed answer are then committed in
 * one transaction. When two runs with one key overlap, the insert into request_keys decides which
 * one counts.
 */
#include "localbackend/RequestKeys.h"

#include <sodium.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "localbackend/BackendSecurity.h"

namespace oudiro::localbackend {

namespace {

using SealKey = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

// The sealing key of one request's answer: from the key and the credential it came with, neither
// of which the store keeps.
SealKey SealKeyOf(const std::string& key, const std::string& credential) {
    // The first line differs from the one used for the scope, so the stored scope digest and this
    // key come from different texts.
    const std::string material = "request key answer\n" + credential + "\n" + key;
    SealKey out{};
    crypto_generichash(out.data(), out.size(), reinterpret_cast<const unsigned char*>(material.data()),
                       material.size(), nullptr, 0);
    return out;
}

// The box is nonce, then authentication tag, then ciphertext, written as hex. An answer of 100
// bytes becomes 24 + 16 + 100 = 140 bytes, or 280 characters. The nonce is random for each call
// and travels with the box because Open needs it.
std::string Seal(const std::string& text, const SealKey& key) {
    std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + text.size());
    unsigned char* nonce = box.data();
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(text.data()), text.size(), nonce,
                          key.data());
    // One extra character for the terminating zero that sodium_bin2hex writes; pop_back removes it
    // again.
    std::string hex(box.size() * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), box.data(), box.size());
    hex.pop_back();
    return hex;
}

// Gives nothing for text that is not hex, is too short for nonce and tag, or fails authentication.
// A box of exactly 40 bytes is valid and opens to an empty string.
std::optional<std::string> Open(const std::string& hex, const SealKey& key) {
    std::vector<unsigned char> box(hex.size() / 2);
    size_t length = 0;
    if (sodium_hex2bin(box.data(), box.size(), hex.data(), hex.size(), nullptr, &length, nullptr) != 0 ||
        length < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) {
        return std::nullopt;
    }
    const unsigned char* nonce = box.data();
    const unsigned char* sealed = nonce + crypto_secretbox_NONCEBYTES;
    const size_t sealedLength = length - crypto_secretbox_NONCEBYTES;
    std::string text(sealedLength - crypto_secretbox_MACBYTES, '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(text.data()), sealed, sealedLength, nonce,
                                   key.data()) != 0) {
        return std::nullopt;
    }
    return text;
}

// Space, control characters, DEL and bytes above 0x7e fail. Empty text passes, so Serve handles an
// empty key first.
bool VisibleAscii(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x21 || c > 0x7e) return false;
    return true;
}

// Scope and fingerprint are digests that go into the row. Key and credential stay in memory, to
// derive the sealing key.
struct KeyedRequest {
    std::string key;
    std::string credential;
    std::string scope;
    std::string fingerprint;
};

// The stored answer of the request's key, if one was kept within KeptMs.
std::optional<HttpResponse> StoredAnswer(BackendStore& store, const KeyedRequest& r, int64_t now) {
    auto row = store.QueryOne(
        "SELECT fingerprint, status, content_type, answer FROM request_keys WHERE scope = ? AND created_ms "
        ">= ?",
        {r.scope, now - RequestKeys::KeptMs});
    if (!row) return std::nullopt;
    // Compared before the answer is opened, so a key reused for a different request gets the 422
    // and not the earlier answer.
    if (!BackendSecurity::SameSecret(row->Text("fingerprint"), r.fingerprint)) {
        return HttpResponse::Error(422, "This Idempotency-Key was already used for another request.");
    }
    auto body = Open(row->Text("answer"), SealKeyOf(r.key, r.credential));
    if (!body) return HttpResponse::Error(500, "ServerError");
    HttpResponse answer;
    answer.status = static_cast<int>(row->Int("status"));
    answer.contentType = row->Text("content_type");
    answer.body = std::move(*body);
    return answer;
}

// Holds the store's changes while a keyed request runs, whatever way it leaves.
class HeldChanges {
public:
    explicit HeldChanges(BackendStore& store) : store(store) { store.HoldChanges(true); }
    ~HeldChanges() { store.HoldChanges(false); }
    // A copy's destructor would lift the hold while the original still needs it.
    HeldChanges(const HeldChanges&) = delete;
    HeldChanges& operator=(const HeldChanges&) = delete;

private:
    BackendStore& store;
};

}  // namespace

HttpResponse RequestKeys::Serve(RouteContext& ctx, const std::function<HttpResponse()>& run) {
    const HttpRequest& request = ctx.request;
    if (request.method != "POST") return run();
    KeyedRequest r;
    r.key = request.Header(Header);
    if (r.key.empty()) return run();
    if (r.key.size() > MaxKeyBytes || !VisibleAscii(r.key)) {
        return HttpResponse::Error(400, "The Idempotency-Key header must be 1 to 255 visible characters.");
    }
    r.credential = request.Header("Authorization");
    // The credential is part of the scope, so two callers who pick the same key get separate rows.
    r.scope = BackendSecurity::TokenDigest("request key\n" + r.credential + "\n" + r.key);
    r.fingerprint = BackendSecurity::TokenDigest(request.method + "\n" + request.path + "\n" + request.query +
                                                 "\n" + request.body);
    BackendStore& store = ctx.store;
    const int64_t now = ctx.Now();
    if (auto repeat = StoredAnswer(store, r, now)) return *repeat;

    HttpResponse answer;
    {
        HeldChanges held(store);
        answer = run();
    }
    // A failure of the service, or a "later", changed nothing and is not kept: a resend may yet
    // succeed.
    if (answer.status >= 500 || answer.status == 429 || answer.status == 408 || answer.dropConnection) {
        if (store.InTransaction()) store.Rollback();
        return answer;
    }
    // A handler that changed nothing may leave no transaction open, yet the key row needs one.
    // Client errors such as 400 or 404 come this way too and are stored like a success.
    if (!store.InTransaction() && !store.Begin()) return HttpResponse::Error(500, "ServerError");
    // Must precede the insert: an expired row with the same scope would otherwise cause a
    // conflict, though StoredAnswer no longer returns it. Both use the same boundary, so a row
    // exactly KeptMs old still counts.
    store.Exec("DELETE FROM request_keys WHERE created_ms < ?", {now - KeptMs});
    if (answer.body.size() <= MaxKeptAnswerBytes) {
        if (!store.Exec(
                "INSERT INTO request_keys (scope, fingerprint, status, content_type, answer, created_ms) "
                "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (scope) DO NOTHING",
                {r.scope, r.fingerprint, int64_t(answer.status), answer.contentType,
                 Seal(answer.body, SealKeyOf(r.key, r.credential)), now})) {
            store.Rollback();
            return HttpResponse::Error(500, "ServerError");
        }
        if (store.Changes() == 0) {
            // The same key came in twice at once and the other one was stored first: this run's
            // changes go, and its answer is the one already given.
            store.Rollback();
            // The usual checks apply, so if the other request had a different body this one gets
            // the 422.
            auto first = StoredAnswer(store, r, now);
            return first ? *first : HttpResponse::Error(500, "ServerError");
        }
    }
    if (!store.Commit()) {
        store.Rollback();
        return HttpResponse::Error(500, "ServerError");
    }
    return answer;
}

}  // namespace oudiro::localbackend
