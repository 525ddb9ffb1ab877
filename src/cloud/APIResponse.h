#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "cloud/CloudJson.h"
#include "cloud/CloudTypeName.h"
#include "cloud/HttpMethod.h"
#include "cloud/IHttpClient.h"
#include "engine/EngineLog.h"
#include "runtime/IError.h"
#include "runtime/Task.h"

namespace oudiro {

template <class T>
class TypedAPIResponse;

// The outcome of one backend call: whether it succeeded by the method's rule, the status and the
// body text. Failures never throw: they are read as a text (GetFailureReason) or an IError.
// Record values are shared handles; an absent value is a null handle.
class APIResponse {
public:
    static constexpr const char* NoInternet = "NoInternet";
    static constexpr const char* ServerError = "ServerError";

    APIResponse() = default;
    // The success rule: no response is 503 "NoInternet"; otherwise the HTTP-level test (200 to 299
    // or 304) narrowed by the method (POST 200/201, DELETE 200/204, GET/PUT/PATCH exactly 200).
    APIResponse(HttpMethod method, const std::optional<HttpResponse>& response);
    // The given text and flag, status 503.
    APIResponse(std::string text, bool success);
    virtual ~APIResponse() = default;

    bool isSuccess = false;
    std::int32_t StatusCode = 503;
    std::string ResponseText;

    // Every non-empty JSON string value of the body in document order: one alone, several as
    // "- " lines; "ServerError" (logged) when the body is not JSON; "NoInternet" without one.
    std::string GetFailureReason() const;
    std::shared_ptr<const IError> GetError() const { return MakeErrorObject(ResponseText); }
    static std::shared_ptr<const IError> MakeErrorObject(const std::string& text);

    // The body read as T, or null (logged) when it is not one.
    template <class T>
    std::shared_ptr<T> Read() const {
        try {
            return std::make_shared<T>(CloudJsonUtility::Parse(ResponseText).template get<T>());
        } catch (const std::exception&) {
            EngineLog::Log("Failed to deserialize object of type " + CloudTypeName<T>::Short() +
                           " from text " + CloudJsonUtility::MaskSecrets(ResponseText));
            return nullptr;
        }
    }
    // The body's top-level property `key` read as T; throws std::invalid_argument when the body is
    // not a JSON object or lacks the key, nlohmann's error when the value is not a T.
    template <class T>
    T Extract(const std::string& key) const {
        CloudJson body = CloudJsonUtility::TryParse(ResponseText);
        if (!body.is_object()) throw std::invalid_argument("The response is not a JSON object");
        auto it = body.find(key);
        if (it == body.end()) throw std::invalid_argument("The response has no property " + key);
        return it->template get<T>();
    }
    template <class TFrom, class T>
    T ExtractAndConvert(const std::string& key, const std::function<T(TFrom)>& converter) const {
        return converter(Extract<TFrom>(key));
    }
    template <class T>
    std::shared_ptr<TypedAPIResponse<T>> ConvertResponseTo(std::shared_ptr<T> value) const;
};

// A response read as T. The value is parsed at most once and shared by every listener of the
// request; a converter set on the request replaces the JSON reading.
template <class T>
class TypedAPIResponse : public APIResponse {
public:
    using Converter = std::function<std::shared_ptr<T>(const APIResponse&)>;

    TypedAPIResponse() = default;
    TypedAPIResponse(const APIResponse& copy, std::shared_ptr<T> value)
        : APIResponse(copy), cached(std::move(value)) {}
    TypedAPIResponse(std::string text, bool success) : APIResponse(std::move(text), success) {}
    TypedAPIResponse(HttpMethod method, const std::optional<HttpResponse>& response)
        : APIResponse(method, response) {}

    void SetConverter(Converter c) { converter = std::move(c); }

    bool TryRead() {
        if (cached) return true;
        try {
            cached = DeserializeObject();
            return true;
        } catch (const std::exception& e) {
            EngineLog::Error("Failed to deserialize object of type " + CloudTypeName<T>::Short() +
                             " Reason: " + e.what() + " from text " +
                             CloudJsonUtility::MaskSecrets(ResponseText) + ".");
            return false;
        }
    }
    std::shared_ptr<T> Read() {
        if (!cached) TryRead();
        return cached;
    }
    std::shared_ptr<T> ReadSafe() {
        if (cached) return cached;
        try {
            cached = DeserializeObject();
        } catch (const std::exception& e) {
            EngineLog::Error(e.what());
        }
        return cached;
    }
    // Throws when the body is not a T.
    std::shared_ptr<T> DeserializeObject() const {
        if (converter) return converter(*this);
        return std::make_shared<T>(CloudJsonUtility::Parse(ResponseText).template get<T>());
    }

private:
    std::shared_ptr<T> cached;
    Converter converter;
};

// The error object of a task failed with a backend text.
struct TaskExtensions {
    template <class T>
    static std::shared_ptr<const IError> GetErrorObject(const Task<T>& task) {
        return APIResponse::MakeErrorObject(task.error);
    }
};

template <class T>
std::shared_ptr<TypedAPIResponse<T>> APIResponse::ConvertResponseTo(std::shared_ptr<T> value) const {
    return std::make_shared<TypedAPIResponse<T>>(*this, std::move(value));
}

}  // namespace oudiro
