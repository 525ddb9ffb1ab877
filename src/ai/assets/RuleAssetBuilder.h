#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ai/RuleNode.h"

namespace oudiro {

// The authored form keeps the order the author wrote.
using RuleJson = nlohmann::ordered_json;

class RuleAssetRegistry;

// Builds the nodes of one rule-asset file: inline nodes ({"$class": "X", field: value, ...}) and
// references ({"$ref": "id"}) to the file's table of named nodes, each of which is built once
// however often it is referred to. Every refusal names the file and the node: a named node by its
// id, an inline node by its path in the file (domainManager.dictionary.King.miniDomains[0]).
class RuleAssetBuilder {
public:
    // Nodes may sit inside nodes this deep, counting those reached through references (the shipped
    // rules use 8); the builder and the nodes in play recurse once per level.
    static constexpr int MaxNodeNesting = 64;

    RuleAssetBuilder(const RuleAssetRegistry& registry, std::string fileName, const RuleJson* nodesTable);

    // An inline node or a reference, at the current path. Throws RuleAssetError.
    std::shared_ptr<RuleNode> BuildNode(const RuleJson& value);
    // A node of the table; throws RuleAssetError for an unknown id or a node that contains itself.
    std::shared_ptr<RuleNode> BuildNodeById(const std::string& id);
    // The registered class name of a node this builder made.
    std::string ClassNameOf(const RuleNode* node) const;
    const std::string& FileName() const { return fileName; }

    // The path to the value being read, for naming inline nodes.
    class PathScope {
    public:
        PathScope(RuleAssetBuilder& builder, std::string part, bool asIndex = false);
        ~PathScope();
        PathScope(const PathScope&) = delete;
        PathScope& operator=(const PathScope&) = delete;

    private:
        RuleAssetBuilder& builder;
        std::vector<std::string> saved;
    };
    std::string CurrentPath() const;

private:
    std::shared_ptr<RuleNode> BuildInline(const RuleJson& value, const std::string& nodeName);
    [[noreturn]] void Fail(const std::string& nodeName, const std::string& className,
                           const std::string& problem) const;

    const RuleAssetRegistry& registry;
    std::string fileName;
    const RuleJson* nodesTable;
    std::vector<std::string> path;
    std::map<std::string, std::shared_ptr<RuleNode>> built;
    std::set<std::string> building;
    std::map<const RuleNode*, std::string> classOf;
    int nodeDepth = 0;
};

}  // namespace oudiro
