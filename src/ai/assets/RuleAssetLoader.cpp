#include "ai/assets/RuleAssetLoader.h"

#include <fstream>
#include <sstream>

#include "ai/assets/RuleAssetBuilder.h"
#include "ai/assets/RuleFieldReader.h"

namespace oudiro {

namespace {

template <class T>
std::shared_ptr<const T> BuildManager(RuleAssetBuilder& builder, const RuleJson& root, const char* key) {
    if (!root.contains(key)) throw RuleAssetError(builder.FileName() + ": \"" + key + "\" is missing", true);
    RuleAssetBuilder::PathScope scope(builder, key);
    try {
        return RuleFieldReader<std::shared_ptr<const T>>::Read(root[key], builder);
    } catch (const RuleAssetError& e) {
        if (e.located) throw;
        throw RuleAssetError(builder.FileName() + ": \"" + key + "\": " + e.what(), true);
    }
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
        root = RuleJson::parse(text);
    } catch (const nlohmann::json::exception& e) {
        return {nullptr, fileName + ": not valid JSON: " + e.what()};
    }
    if (!root.is_object()) return {nullptr, fileName + ": the rule asset must be a JSON object"};
    for (auto it = root.begin(); it != root.end(); ++it) {
        const std::string& key = it.key();
        if (key != "nodes" && key != "domainManager" && key != "objectiveManager" &&
            key != "declareManager" && key != "$comment")
            return {nullptr, fileName + ": unknown top-level entry \"" + key + "\""};
    }
    const RuleJson* nodes = root.contains("nodes") ? &root["nodes"] : nullptr;
    if (nodes != nullptr && !nodes->is_object())
        return {nullptr, fileName + ": \"nodes\" must be an object of named nodes"};

    try {
        RuleAssetBuilder builder(registry, fileName, nodes);
        // Every named node is checked, whether or not a manager uses it.
        if (nodes != nullptr)
            for (auto it = nodes->begin(); it != nodes->end(); ++it) builder.BuildNodeById(it.key());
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
