/*
 * Maps saved request files to POST targets by their names and replays a folder of them through a
 * provider. Replay takes the files one by one: DecodeFileName checks the name, the text must parse
 * as a JSON object, and path, query and body become one POST whose reply decides where the file
 * goes. A file refused before sending goes to the failed folder at once. EncodeFileNamePart is the
 * writing side of the same name format, so its separator and escapes have to change together with
 * the decoder's.
 */
#include "cloud/SavedAPIRequests.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/EngineLog.h"

namespace oudiro {

namespace {
// True for an empty text, which lets a target without a query pass the query check.
bool AllOf(std::string_view text, std::string_view extra) {
    return std::all_of(text.begin(), text.end(), [extra](unsigned char c) {
        return std::isalnum(c) || extra.find(static_cast<char>(c)) != std::string_view::npos;
    });
}

// A rename that fails is logged and not thrown, so one stuck file does not end the replay loop; it
// then stays in the saved folder, where a later replay finds it again.
void MoveToFailed(const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path failed = fs::path(BaseAPIRequest::GetFailedAPIRequestsDirectory(true)) / file.filename();
    fs::rename(file, failed, ec);
    if (ec)
        EngineLog::Error("Could not move the saved request " + file.filename().string() + ": " +
                         ec.message());
}
}  // namespace

std::string SavedAPIRequests::EncodeFileNamePart(std::string_view path, std::string_view query) {
    // The path must hold no dot of its own, because the decoder turns each dot back into a slash.
    std::string out(path);
    std::replace(out.begin(), out.end(), '/', '.');
    if (query.starts_with('?')) query.remove_prefix(1);
    if (query.empty()) return out;
    out += "---";
    for (char c : query) {
        switch (c) {
            // The escape sign is escaped too: a query holding the literal text "%2F" is written
            // "%252F" and comes back as "%2F" instead of "/".
            case '%':
                out += "%25";
                break;
            case '/':
                out += "%2F";
                break;
            case '?':
                out += "%3F";
                break;
            case '|':
                out += "%7C";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::optional<SavedAPIRequests::Target> SavedAPIRequests::DecodeFileName(std::string_view fileName) {
    auto bar = fileName.find('|');
    if (bar == std::string_view::npos || !fileName.ends_with(".api")) return std::nullopt;
    const std::string_view encoded = fileName.substr(0, bar);
    // The first marker splits the name, so the query may contain "---" but the path may not.
    // "api.trix.end-game.---version=1.0.2" gives the path "api/trix/end-game/" and the query
    // "version=1.0.2". Without a marker the whole text is the path.
    const auto marker = encoded.find("---");

    Target target;
    target.path = std::string(encoded.substr(0, marker));
    std::replace(target.path.begin(), target.path.end(), '.', '/');
    // The query only undoes its own escapes; its dots stay dots.
    if (marker != std::string_view::npos) {
        const std::string_view query = encoded.substr(marker + 3);
        for (std::size_t i = 0; i < query.size(); ++i) {
            // Near the end this holds fewer than three characters and matches no escape, so a
            // trailing "%" is kept as it stands.
            const std::string_view rest = query.substr(i, 3);
            if (rest == "%25" || rest == "%2F" || rest == "%3F" || rest == "%7C") {
                target.query += rest == "%25" ? '%' : rest == "%2F" ? '/' : rest == "%3F" ? '?' : '|';
                i += 2;
            } else {
                target.query += query[i];
            }
        }
    }
    // The checks run on the decoded text, so a character brought in by an escape is held to the
    // same rules as a plain one.
    if (target.path.rfind("api/", 0) != 0 || !AllOf(target.path, "-_/")) return std::nullopt;
    // A ".." in the file name has become "//" by now and is refused here.
    if (target.path.find("//") != std::string::npos) return std::nullopt;
    if (!AllOf(target.query, "-_/=&%+.~")) return std::nullopt;
    return target;
}

int SavedAPIRequests::Replay(APIRequestProvider& provider, const std::string& token) {
    namespace fs = std::filesystem;
    const fs::path folder = BaseAPIRequest::GetSavedAPIRequestsDirectory(false);
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return 0;
    int started = 0;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const fs::path file = entry.path();
        const std::string name = file.filename().string();
        if (!entry.is_regular_file() || !name.ends_with(".api") || name.find('|') == std::string::npos)
            continue;
        auto target = DecodeFileName(name);
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        CloudJson body = CloudJsonUtility::TryParse(text.str());
        // A name or body that cannot be used is moved away before any request is made and does not
        // count as started.
        if (!target || !body.is_object()) {
            EngineLog::Error("Refused the saved request " + name);
            MoveToFailed(file);
            continue;
        }
        auto request = provider.Post(target->path, token);
        if (!target->query.empty()) request->AddPostfix(target->query);
        request->SetObjectPayload(body);
        // The path is captured by value, since the reply may arrive after the loop has moved on.
        // Until then the file stays in the saved folder.
        request->ContinueWithUntyped([file](const APIResponse& response) {
            std::error_code removeError;
            if (response.isSuccess) {
                fs::remove(file, removeError);
            } else {
                MoveToFailed(file);
            }
        });
        ++started;
    }
    return started;
}

}  // namespace oudiro
