#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "cloud/APIResponse.h"
#include "cloud/CloudJson.h"
#include "cloud/CloudListeners.h"
#include "cloud/CloudUrls.h"
#include "cloud/HttpMethod.h"
#include "cloud/IHttpClient.h"
#include "engine/EngineObject.h"
#include "engine/Liveness.h"
#include "runtime/APITask.h"
#include "runtime/DiffSaveable.h"
#include "runtime/Task.h"

namespace oudiro {

// A pending, cancellable piece of work that views and server peers keep so they can drop it.
class IRequest {
public:
    virtual ~IRequest() = default;
    // onFinish runs once when the request ends (it ignores the outcome).
    virtual void ContinueWith(std::function<void()> onFinish) = 0;
    virtual void Cancel() = 0;
};

using APIResponseDelegate = std::function<void(const APIResponse&)>;

// One backend call as the request pump sees it.
class IAPIRequest : public IRequest {
public:
    virtual bool UseKeepAliveTarget() const = 0;
    // False once a keep-alive target was set and has since gone.
    virtual bool KeepAliveTargetExists() const = 0;
    virtual HttpMethod method() const = 0;
    virtual const std::optional<CloudJson>& JsonPayload() const = 0;
    virtual const std::string& apiUrl() const = 0;
    virtual bool IsCompleted() const = 0;
    virtual bool IsCanceled() const = 0;
    virtual const std::string& postfix() const = 0;
    virtual const std::optional<HttpResponse>& httpResponse() const = 0;
    virtual std::int32_t NumberOfRetriesLeft() const = 0;
    virtual void SendRequest(const std::shared_ptr<IHttpClient>& client, bool forceHttps,
                             const std::string& apiServerUrl) = 0;
    virtual void DispatchCompletedEvent() = 0;
    virtual void SaveToFile() = 0;
};

// The common part of both request forms: the query, the JSON body, the wire form and the raw
// listeners. The provider returns a request already queued; fill it in the same frame:
//
//   auto request = provider.Post(CloudUrls::VenueEnd(app), token);
//   request->AddPayloadParameter("venue", 5);
//   request->ContinueWithUntyped([](const APIResponse& r) { ... });
class BaseAPIRequest : public IAPIRequest, public std::enable_shared_from_this<BaseAPIRequest> {
public:
    BaseAPIRequest(HttpMethod method, std::string apiUrl, CloudUrls::App app, std::string authToken,
                   bool keepConnectionAlive, std::int32_t maxRetries);
    ~BaseAPIRequest() override = default;

    // The query: "?text" first, "&text" after; the text goes in unchanged.
    void AddPostfix(std::string_view text);
    // key=value with the value percent-encoded as a query component.
    void AddPostfix(std::string_view key, std::string_view value);
    void AddAppPostfix();
    // Adds one body property; a name already in the body throws std::invalid_argument.
    template <class V>
    void AddPayloadParameter(const std::string& name, const V& value) {
        AddPayloadJson(name, CloudJson(value));
    }
    void AddAppPaylodParameter();
    // The body becomes the object's JSON form (its to_json on CloudJson).
    template <class V>
    void SetObjectPayload(const V& object) {
        payload = CloudJson(object);
    }
    // The body becomes the properties changed since the record was read (PATCH).
    void SetObjectDiffPayload(const DiffSaveable& object);
    void NoJson() { useJson = false; }
    // Delivery then depends on the target still existing when the request completes.
    void KeepAliveTarget(const EngineObject* target);

    static std::string EscapeDataString(std::string_view text);
    // The persistent data folder's "SavedAPIRequests" and "FailedAPIRequests".
    static std::string GetSavedAPIRequestsDirectory(bool createIfNotExists);
    static std::string GetFailedAPIRequestsDirectory(bool createIfNotExists);

    // Listening. Every listener runs once, at dispatch; one added after dispatch never runs.
    void ContinueWith(std::function<void()> onFinish) override;
    virtual void ContinueWithUntyped(APIResponseDelegate listener) = 0;
    void Cancel() override;
    // Raw listeners: they run before the result listeners (views' and peers' bookkeeping).
    CloudListeners<const APIResponse&> OnCompleteRaw;

    // IAPIRequest.
    bool UseKeepAliveTarget() const override { return useKeepAliveTarget; }
    bool KeepAliveTargetExists() const override { return keepAliveWatch.IsAlive(); }
    HttpMethod method() const override { return httpMethod; }
    const std::optional<CloudJson>& JsonPayload() const override { return payload; }
    const std::string& apiUrl() const override { return url; }
    bool IsCompleted() const override { return isCompleted; }
    bool IsCanceled() const override { return isCanceled; }
    const std::string& postfix() const override { return query; }
    const std::optional<HttpResponse>& httpResponse() const override { return response; }
    std::int32_t NumberOfRetriesLeft() const override { return retriesLeft; }
    void SendRequest(const std::shared_ptr<IHttpClient>& client, bool forceHttps,
                     const std::string& apiServerUrl) override;
    void DispatchCompletedEvent() override;
    void SaveToFile() override;

    // The header that names one POST to the backend: its resends carry the same key, so the backend
    // applies it once however many attempts reach it.
    static constexpr const char* RequestKeyHeader = "Idempotency-Key";
    // Empty for the other methods.
    const std::string& RequestKey() const { return requestKey; }
    // How many times the request went out.
    std::int32_t Attempts() const { return attempts; }

    bool useJson = true;
    std::string authToken;
    bool KeepConnectionAlive = false;
    CloudUrls::App currentApp = CloudUrls::App::Zide;
    HttpRequestId httpRequest = 0;
    // Set when the URL was refused locally (a host other than the backend's); never resent.
    bool refused = false;

protected:
    virtual void RaiseCompletedEvent() = 0;
    virtual void ForgetListeners() = 0;
    // "Post api/trix/venue/" without the query: the name of the request in log lines.
    std::string Describe() const;
    bool dispatched = false;

private:
    void AddPayloadJson(const std::string& name, CloudJson value);
    void FinishRequest(const std::optional<HttpResponse>& answer);

    HttpMethod httpMethod;
    std::string url;
    std::string query;
    std::optional<CloudJson> payload;
    std::string requestKey;
    std::int32_t attempts = 0;
    std::int32_t retriesLeft = 0;
    bool isCompleted = false;
    bool isCanceled = false;
    bool sentOnce = false;
    bool useKeepAliveTarget = false;
    LivenessWatch keepAliveWatch;
    std::optional<HttpResponse> response;
    std::shared_ptr<IHttpClient> sentThrough;
};

// A request whose listeners receive the untyped response.
class APIRequest final : public BaseAPIRequest {
public:
    using BaseAPIRequest::BaseAPIRequest;
    using BaseAPIRequest::ContinueWith;

    void ContinueWithUntyped(APIResponseDelegate listener) override;
    void ContinueWith(APIResponseDelegate listener) { ContinueWithUntyped(std::move(listener)); }
    // Success finishes the task with true; failure fails it with the raw response text.
    void ContinueWith(const std::shared_ptr<Task<bool>>& task);

protected:
    void RaiseCompletedEvent() override;
    void ForgetListeners() override { OnComplete.Clear(); }

private:
    CloudListeners<const APIResponse&> OnComplete;
};

// A request whose listeners share one response read as T (a record, a list of records or a page).
// The body is parsed at most once for all of them.
template <class T>
class TypedAPIRequest final : public BaseAPIRequest {
public:
    using Response = TypedAPIResponse<T>;
    using Delegate = std::function<void(Response&)>;
    using Value = std::shared_ptr<T>;

    using BaseAPIRequest::BaseAPIRequest;
    using BaseAPIRequest::ContinueWith;

    void ContinueWith(Delegate listener) {
        if (!dispatched && listener) OnComplete.Add(std::move(listener));
    }
    void ContinueWith(const EngineObject* keepAliveTarget, Delegate listener) {
        KeepAliveTarget(keepAliveTarget);
        ContinueWith(std::move(listener));
    }
    void ContinueWithUntyped(APIResponseDelegate listener) override {
        ContinueWith([listener = std::move(listener)](Response& r) { listener(r); });
    }
    // Success: onConvert of the value; failure: no value. onResponse gets a response holding it.
    template <class T2>
    void ContinueWithConvert(std::function<void(TypedAPIResponse<T2>&)> onResponse,
                             std::function<std::shared_ptr<T2>(Value)> onConvert) {
        ContinueWith([onResponse = std::move(onResponse), onConvert = std::move(onConvert)](Response& r) {
            std::shared_ptr<T2> value2 = r.isSuccess ? onConvert(r.Read()) : nullptr;
            onResponse(*r.ConvertResponseTo(value2));
        });
    }
    // Success: the converter applied to the response; failure: no value and no call.
    template <class T2>
    void ContinueWithResponseConverter(std::function<std::shared_ptr<T2>(Response&)> responseConverter,
                                       std::function<void(TypedAPIResponse<T2>&)> onResponse) {
        ContinueWith([responseConverter = std::move(responseConverter),
                      onResponse = std::move(onResponse)](Response& r) {
            std::shared_ptr<T2> value2 = r.isSuccess ? responseConverter(r) : nullptr;
            onResponse(*r.ConvertResponseTo(value2));
        });
    }
    // Success finishes the task with Read(); failure fails it with the raw response text.
    void ContinueWith(std::shared_ptr<Task<Value>> task) {
        ContinueWith([task = std::move(task)](Response& r) {
            if (r.isSuccess) {
                task->FinishWithSuccess(r.Read());
            } else {
                task->FinishWithFail(r.ResponseText);
            }
        });
    }
    template <class T2>
    void ContinueWithTask(std::shared_ptr<Task<T2>> task, std::function<T2(Value)> onConvert) {
        ContinueWith([task = std::move(task), onConvert = std::move(onConvert)](Response& r) {
            if (r.isSuccess) {
                task->FinishWithSuccess(onConvert(r.Read()));
            } else {
                task->FinishWithFail(r.ResponseText);
            }
        });
    }
    void ContinueWithAction(std::function<void(bool, Value)> action) {
        ContinueWith([action = std::move(action)](Response& r) {
            if (r.isSuccess) {
                action(true, r.ReadSafe());
            } else {
                action(false, nullptr);
            }
        });
    }
    // The request's one task: success finishes it with ReadSafe(), failure fails it with
    // GetFailureReason(). Ask for it before the request completes.
    std::shared_ptr<APITask<Value>> GetTask() {
        if (task) return task;
        task = APITask<Value>::Create();
        ContinueWith([t = task](Response& r) {
            if (r.isSuccess) {
                t->FinishWithSuccess(r.ReadSafe());
            } else {
                t->FinishWithFail(r.GetFailureReason());
            }
        });
        return task;
    }
    // Every typed response of this request reads its value through the converter.
    void ConvertUsing(typename Response::Converter c) { converter = std::move(c); }

protected:
    void RaiseCompletedEvent() override {
        if (OnComplete.Empty()) return;
        Response response(method(), httpResponse());
        response.SetConverter(converter);
        auto listeners = OnComplete.TakeAll();
        const std::string where = Describe();
        for (const auto& listener : listeners) CallListenerSafely(where, listener, response);
    }
    void ForgetListeners() override { OnComplete.Clear(); }

private:
    CloudListeners<Response&> OnComplete;
    std::shared_ptr<APITask<Value>> task;
    typename Response::Converter converter;
};

}  // namespace oudiro
