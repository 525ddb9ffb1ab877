/*
 * Turns JSON text into a RuleSet in two stages, reporting parse errors and RuleAssetError as a
 * message in the result. ParseChecked parses with a callback that tracks the open objects and
 * lists and refuses repeated keys and deep nesting. LoadText then checks the top-level entries,
 * builds the named nodes and last the three managers. One RuleAssetBuilder serves the whole load,
 * so managers that refer to the same id share its node.
 */
#include "ai/assets/RuleAssetLoader.h"

#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "ai/assets/RuleAssetBuilder.h"
#include "ai/assets/RuleFieldReader.h"

namespace oudiro {

namespace {

template <class T>
std::shared_ptr<const T> BuildManager(RuleAssetBuilder& builder, const RuleJson& root, const char* key) {
    if (!root.contains(key)) throw RuleAssetError(builder.FileName() + ": \"" + key + "\" is missing", true);
    // Starts the path with the manager's key, so inline nodes below it get names such as
    // domainManager.dictionary.King.
    RuleAssetBuilder::PathScope scope(builder, key);
    try {
        return RuleFieldReader<std::shared_ptr<const T>>::Read(root[key], builder);
    } catch (const RuleAssetError& e) {
        // An error that already names its node passes unchanged; one about the entry itself gets
        // the file name and key here.
        if (e.located) throw;
        throw RuleAssetError(builder.FileName() + ": \"" + key + "\": " + e.what(), true);
    }
}

// Where the parser stands: one frame per open object or list, for the path in messages.
struct OpenValue {
    bool isList = false;
    size_t index = 0;     // of the next list entry
    std::string lastKey;  // of the object entry being read
    // The keys met so far in this object; it stays empty for a list.
    std::set<std::string> keys;
};

std::string PathOf(const std::vector<OpenValue>& open) {
    std::string path;
    // The innermost frame is left out, since the path leads to the value it stands for. In {"a":
    // [5, { the frames are the root with lastKey "a", the list with index 1 and the new object,
    // which gives "a[1]". A single frame gives "the top level".
    for (size_t i = 0; i + 1 < open.size(); ++i) {
        if (open[i].isList)
            path += "[" + std::to_string(open[i].index) + "]";
        else
            path += (path.empty() ? "" : ".") + open[i].lastKey;
    }
    return path.empty() ? "the top level" : "\"" + path + "\"";
}

// Parses the text, refusing a key given twice in one object (the parser would keep the last) and
// nesting deeper than MaxNesting, which the recursive builder could not take. Throws RuleAssetError.
RuleJson ParseChecked(const std::string& text, const std::string& fileName) {
    std::vector<OpenValue> open;
    // A list's index moves on once an entry has ended, be it a plain value, an object or a list.
    // An object needs nothing, because its next key replaces lastKey. The stack is empty when the
    // top-level value itself ends.
    const auto entryDone = [&open] {
        if (!open.empty() && open.back().isList) ++open.back().index;
    };
    const RuleJson::parser_callback_t check = [&](int, RuleJson::parse_event_t event, RuleJson& parsed) {
        switch (event) {
            case RuleJson::parse_event_t::object_start:
            case RuleJson::parse_event_t::array_start:
                // Pushed before the test, so that PathOf can point at the new value: level 64 is
                // accepted and level 65 refused.
                open.push_back({event == RuleJson::parse_event_t::array_start, 0, {}, {}});
                if (open.size() > static_cast<size_t>(RuleAssetLoader::MaxNesting))
                    throw RuleAssetError(fileName + ": objects and lists nest deeper than " +
                                             std::to_string(RuleAssetLoader::MaxNesting) + " levels, at " +
                                             PathOf(open),
                                         true);
                break;
            case RuleJson::parse_event_t::key: {
                OpenValue& object = open.back();
                object.lastKey = parsed.get<std::string>();
                if (!object.keys.insert(object.lastKey).second)
                    throw RuleAssetError(fileName + ": the key \"" + object.lastKey +
                                             "\" is given twice in one object, at " + PathOf(open),
                                         true);
                break;
            }
            case RuleJson::parse_event_t::object_end:
            case RuleJson::parse_event_t::array_end:
                // The frame goes first, because the entry that has just ended belongs to the list
                // beneath it.
                open.pop_back();
                entryDone();
                break;
            case RuleJson::parse_event_t::value:
                entryDone();
                break;
        }
        // Keeps the value; false would make the parser drop it from the result.
        return true;
    };
    return RuleJson::parse(text, check);
}

}  // namespace

RuleSetLoadResult RuleAssetLoader::LoadFile(const std::filesystem::path& path,
                                            const RuleAssetRegistry& registry) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {nullptr, path.string() + ": the rule asset cannot be opened"};
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return {nullptr, path.string() + ": the rule asset cannot be read"};
    return LoadText(text.str(), path.string(), registry);
}

RuleSetLoadResult RuleAssetLoader::LoadText(const std::string& text, const std::string& fileName,
                                            const RuleAssetRegistry& registry) {
    RuleJson root;
    try {
        root = ParseChecked(text, fileName);
    } catch (const nlohmann::json::exception& e) {
        return {nullptr, fileName + ": not valid JSON: " + e.what()};
    } catch (const RuleAssetError& e) {
        // These messages already hold the file name, unlike those of the JSON library above.
        return {nullptr, e.what()};
    }
    if (!root.is_object()) return {nullptr, fileName + ": the rule asset must be a JSON object"};
    // A misspelled manager key is reported here as it was written, before BuildManager could
    // report the proper key as missing.
    for (auto it = root.begin(); it != root.end(); ++it) {
        const std::string& key = it.key();
        if (key != "nodes" && key != "domainManager" && key != "objectiveManager" &&
            key != "declareManager" && key != "$comment")
            return {nullptr, fileName + ": unknown top-level entry \"" + key + "\""};
    }
    // Points into root, which must stay alive and unchanged as long as the builder uses it.
    const RuleJson* nodes = root.contains("nodes") ? &root["nodes"] : nullptr;
    if (nodes != nullptr && !nodes->is_object())
        return {nullptr, fileName + ": \"nodes\" must be an object of named nodes"};

    try {
        RuleAssetBuilder builder(registry, fileName, nodes);
        // Every named node is checked, whether or not a manager uses it.
        if (nodes != nullptr)
            for (auto it = nodes->begin(); it != nodes->end(); ++it) builder.BuildNodeById(it.key());
        // Reached only when the named nodes were all accepted. If a manager is then refused, the
        // partly filled set is dropped with the exception and the caller gets a null one.
        auto rules = std::make_shared<RuleSet>();
        rules->domainManager = BuildManager<DomainManager>(builder, root, "domainManager");
        rules->objectiveManager = BuildManager<ObjectiveManager>(builder, root, "objectiveManager");
        rules->declareManager = BuildManager<DeclareManager>(builder, root, "declareManager");
        return {std::move(rules), {}};
    } catch (const RuleAssetError& e) {
        return {nullptr, e.what()};
    }
}

}  // namespace oudiro
