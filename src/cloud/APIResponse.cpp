/*
 * Turns the result of an exchange into a success flag, a status and a text, and later reads that
 * text as an error. GetFailureReason and MakeErrorObject both gather the text's JSON strings
 * through CollectStrings, a streaming parse that builds no document; the first joins them into one
 * string, the second wraps them in an IError.
 */
#include "cloud/APIResponse.h"

#include <vector>

#include "runtime/StringError.h"
#include "runtime/StringListError.h"

namespace oudiro {

namespace {

// Collects the non-empty string values of a JSON text in document order; property names are not
// values.
struct StringCollector : nlohmann::json_sax<CloudJson> {
    std::vector<std::string> strings;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t& val) override {
        // For {"a": ["x", ""], "b": {"c": "y"}} the result is x, y.
        if (!val.empty()) strings.push_back(val);
        return true;
    }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        // Returning false makes sax_parse report failure instead of throwing.
        return false;
    }
};

// False when the text is not JSON (logged).
bool CollectStrings(const std::string& text, std::vector<std::string>& out) {
    StringCollector collector;
    bool ok = CloudJson::sax_parse(text, &collector);
    if (!ok) {
        EngineLog::Error("Error while parsing response: " + CloudJsonUtility::MaskSecrets(text));
        return false;
    }
    // Reached only after a full parse, so strings found ahead of a syntax error never get out.
    out = std::move(collector.strings);
    return true;
}

}  // namespace

APIResponse::APIResponse(HttpMethod method, const std::optional<HttpResponse>& response) {
    if (!response) {
        isSuccess = false;
        StatusCode = 503;
        ResponseText = NoInternet;
        return;
    }
    StatusCode = response->statusCode;
    isSuccess = (StatusCode >= 200 && StatusCode <= 299) || StatusCode == 304;
    if (isSuccess) {
        // Only narrows the result: a 304 ends as a failure for every method but Head, which keeps
        // the wide test.
        switch (method) {
            case HttpMethod::Post:
                isSuccess = StatusCode == 200 || StatusCode == 201;
                break;
            case HttpMethod::Delete:
                isSuccess = StatusCode == 200 || StatusCode == 204;
                break;
            case HttpMethod::Get:
            case HttpMethod::Put:
            case HttpMethod::Patch:
                isSuccess = StatusCode == 200;
                break;
            case HttpMethod::Head:
                break;
        }
    }
    ResponseText = response->body.empty() ? StatusCodeText(StatusCode) : response->body;
}

APIResponse::APIResponse(std::string text, bool success)
    : isSuccess(success), ResponseText(std::move(text)) {}

std::string APIResponse::GetFailureReason() const {
    // Tested before parsing, because NoInternet is a bare word and not JSON: it would be logged as
    // a parse error and come back as ServerError.
    if (ResponseText.empty() || ResponseText == NoInternet) return NoInternet;
    std::vector<std::string> strings;
    if (!CollectStrings(ResponseText, strings)) return ServerError;
    // Valid JSON without any text, such as {"code": 5}, is returned as it stands.
    if (strings.empty()) return ResponseText;
    if (strings.size() == 1) return strings.front();
    std::string lines;
    // Two strings A and B give "- A", a line break, then "- B", with no break at the end.
    for (std::size_t i = 0; i < strings.size(); ++i) {
        if (i) lines += '\n';
        lines += "- " + strings[i];
    }
    return lines;
}

std::shared_ptr<const IError> APIResponse::MakeErrorObject(const std::string& text) {
    if (text.empty() || text == NoInternet) return std::make_shared<StringError>(NoInternet);
    std::vector<std::string> strings;
    if (!CollectStrings(text, strings)) return std::make_shared<StringError>(ServerError);
    if (strings.empty()) return std::make_shared<StringError>(text);
    // A single string also becomes a list, of one element, whereas GetFailureReason returns it
    // bare.
    return std::make_shared<StringListError>(std::move(strings));
}

}  // namespace oudiro
