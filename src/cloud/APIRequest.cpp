#include "cloud/APIRequest.h"
#include "cloud/SavedAPIRequests.h"

#include <array>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>

#include "cloud/UrlOrigin.h"
#include "runtime/Paths.h"

namespace oudiro {

namespace {
// 128 random bits as 32 hexadecimal digits: no two requests of any client share a key.
std::string NewRequestKey() {
    static const char* digits = "0123456789abcdef";
    std::random_device source;
    std::string key;
    key.reserve(32);
    for (int word = 0; word < 4; ++word) {
        std::uint32_t bits = source();
        for (int i = 0; i < 8; ++i, bits >>= 4) key.push_back(digits[bits & 15]);
    }
    return key;
}
}  // namespace

BaseAPIRequest::BaseAPIRequest(HttpMethod method, std::string apiUrl, CloudUrls::App app, std::string token,
                               bool keepConnectionAlive, std::int32_t maxRetries)
    : authToken(std::move(token)),
      KeepConnectionAlive(keepConnectionAlive),
      currentApp(app),
      httpMethod(method),
      url(std::move(apiUrl)),
      retriesLeft(maxRetries) {
    if (method == HttpMethod::Post) requestKey = NewRequestKey();
}

void BaseAPIRequest::AddPostfix(std::string_view text) {
    query += query.empty() ? "?" : "&";
    query += text;
}

void BaseAPIRequest::AddPostfix(std::string_view key, std::string_view value) {
    AddPostfix(std::string(key) + "=" + EscapeDataString(value));
}

void BaseAPIRequest::AddAppPostfix() {
    AddPostfix("app", CloudUrls::AppName(currentApp));
}

void BaseAPIRequest::AddPayloadJson(const std::string& name, CloudJson value) {
    if (!payload) payload = CloudJson::object();
    if (payload->contains(name)) throw std::invalid_argument("The body already has the property " + name);
    (*payload)[name] = std::move(value);
}

void BaseAPIRequest::AddAppPaylodParameter() {
    AddPayloadParameter("app", CloudUrls::AppName(currentApp));
}

void BaseAPIRequest::SetObjectDiffPayload(const DiffSaveable& object) {
    payload = CloudJson::parse(object.GetDiff());
}

void BaseAPIRequest::KeepAliveTarget(const EngineObject* target) {
    keepAliveWatch = target ? target->Watch() : LivenessWatch();
    useKeepAliveTarget = target && target->IsAlive();
}

std::string BaseAPIRequest::EscapeDataString(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

namespace {
std::string DataDirectory(const char* name, bool create) {
    std::string path = Paths::GetFilePath(name);
    if (create && !std::filesystem::exists(path)) std::filesystem::create_directories(path);
    return path;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}
}  // namespace

std::string BaseAPIRequest::GetSavedAPIRequestsDirectory(bool createIfNotExists) {
    return DataDirectory("SavedAPIRequests", createIfNotExists);
}

std::string BaseAPIRequest::GetFailedAPIRequestsDirectory(bool createIfNotExists) {
    return DataDirectory("FailedAPIRequests", createIfNotExists);
}

void BaseAPIRequest::ContinueWith(std::function<void()> onFinish) {
    if (dispatched || !onFinish) return;
    OnCompleteRaw.Add([onFinish = std::move(onFinish)](const APIResponse&) { onFinish(); });
}

void BaseAPIRequest::Cancel() {
    ForgetListeners();
    OnCompleteRaw.Clear();
    isCanceled = true;
    if (httpRequest != 0 && !isCompleted && sentThrough) sentThrough->Abort(httpRequest);
    httpRequest = 0;
}

std::string BaseAPIRequest::Describe() const {
    std::string path = url.substr(0, url.find('?'));
    return std::string(HttpMethodName(httpMethod)) + " " + path;
}

void BaseAPIRequest::SendRequest(const std::shared_ptr<IHttpClient>& client, bool forceHttps,
                                 const std::string& apiServerUrl) {
    if (!sentOnce) {
        sentOnce = true;
        const std::string original = url;
        std::string full = original;
        if (forceHttps) ReplaceAll(full, "http://", "https://");
        const bool absolute = UrlOrigin::IsAbsolute(original);
        if (!absolute) full = apiServerUrl + full;
        if (useJson && !original.ends_with(".json")) full += ".json";
        full += query;
        url = full;
        // A record URL from the backend is followed only to the backend itself: the request would
        // carry the player's token.
        if (absolute) {
            auto target = UrlOrigin::Parse(url);
            auto base = UrlOrigin::Parse(apiServerUrl);
            if (!target || !base || !(*target == *base)) {
                EngineLog::Error(
                    "Refused a request to a host other than the backend: " +
                    (target ? target->scheme + "://" + target->host + ":" + std::to_string(target->port)
                            : std::string("(not a URL)")));
                refused = true;
                retriesLeft = 0;
                FinishRequest(std::nullopt);
                return;
            }
        }
    } else {
        isCompleted = false;
        --retriesLeft;
    }

    ++attempts;
    HttpRequestSpec spec;
    spec.method = httpMethod;
    spec.url = url;
    spec.keepAlive = KeepConnectionAlive;
    if (payload) spec.body = payload->dump(2, ' ', false, CloudJson::error_handler_t::replace);
    spec.headers.emplace_back("Content-Type", "application/json");
    if (!authToken.empty()) spec.headers.emplace_back("Authorization", "token " + authToken);
    if (!requestKey.empty()) spec.headers.emplace_back(RequestKeyHeader, requestKey);

    sentThrough = client;
    std::weak_ptr<BaseAPIRequest> weak = weak_from_this();
    httpRequest =
        client->Send(std::move(spec), [weak](HttpRequestId, const std::optional<HttpResponse>& answer) {
            if (auto self = weak.lock()) self->FinishRequest(answer);
        });
}

void BaseAPIRequest::FinishRequest(const std::optional<HttpResponse>& answer) {
    response = answer;
    isCompleted = true;
    httpRequest = 0;
}

void BaseAPIRequest::DispatchCompletedEvent() {
    dispatched = true;
    if (!OnCompleteRaw.Empty()) {
        APIResponse raw(httpMethod, response);
        auto listeners = OnCompleteRaw.TakeAll();
        const std::string where = Describe();
        for (const auto& listener : listeners) CallListenerSafely(where, listener, raw);
    }
    RaiseCompletedEvent();
}

void BaseAPIRequest::SaveToFile() {
    namespace fs = std::filesystem;
    const fs::path folder = GetSavedAPIRequestsDirectory(true);

    // The query goes into the name too, so that a replay sends the same request.
    const std::string pathPart = SavedAPIRequests::EncodeFileNamePart(url, query);

    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%m-%d-%Y %H-%M-%S", &local);

    fs::path file = folder / (pathPart + "|" + stamp + ".api");
    for (int n = 2; fs::exists(file); ++n)
        file = folder / (pathPart + "|" + stamp + "(" + std::to_string(n) + ").api");

    // A password or token never rests in a file.
    std::string content = "{}";
    if (payload) {
        CloudJson masked = *payload;
        CloudJsonUtility::MaskSecrets(masked);
        content = masked.dump(2, ' ', false, CloudJson::error_handler_t::replace);
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << content;
    out.close();
    if (!out) throw std::runtime_error("Could not write the saved request " + file.filename().string());
}

void APIRequest::ContinueWithUntyped(APIResponseDelegate listener) {
    if (!dispatched && listener) OnComplete.Add(std::move(listener));
}

void APIRequest::ContinueWith(const std::shared_ptr<Task<bool>>& task) {
    ContinueWithUntyped([task](const APIResponse& r) {
        if (r.isSuccess) {
            task->FinishWithSuccess(true);
        } else {
            task->FinishWithFail(r.ResponseText);
        }
    });
}

void APIRequest::RaiseCompletedEvent() {
    if (OnComplete.Empty()) return;
    APIResponse response(method(), httpResponse());
    auto listeners = OnComplete.TakeAll();
    const std::string where = Describe();
    for (const auto& listener : listeners) CallListenerSafely(where, listener, response);
}

}  // namespace oudiro
