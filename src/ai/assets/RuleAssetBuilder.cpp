/*
 * Builds rule nodes from parsed JSON by recursion. BuildNode tells a reference from an inline
 * node, BuildNodeById builds a named node once and keeps it, and BuildInline makes the object and
 * runs the field readers of its class, which receive this builder and can build child nodes
 * through it. The path, the ids in progress and the depth counter follow the recursion and are put
 * back when a level ends, by return or by exception.
 */
#include "ai/assets/RuleAssetBuilder.h"

#include "ai/assets/RuleAssetError.h"
#include "ai/assets/RuleAssetRegistry.h"
#include "ai/assets/RuleFieldReader.h"

namespace oudiro {

namespace {
// Keys of a node object that are not fields.
const char* const ClassKey = "$class";
const char* const RefKey = "$ref";
const char* const CommentKey = "$comment";
}  // namespace

RuleAssetBuilder::RuleAssetBuilder(const RuleAssetRegistry& registry, std::string fileName,
                                   const RuleJson* nodesTable)
    : registry(registry), fileName(std::move(fileName)), nodesTable(nodesTable) {}

// The old path is copied in the initializer list, before the body changes it. An index joins the
// last part instead of adding one: after "miniDomains", index 0 gives "miniDomains[0]", so
// CurrentPath puts no dot before the bracket.
RuleAssetBuilder::PathScope::PathScope(RuleAssetBuilder& builder, std::string part, bool asIndex)
    : builder(builder), saved(builder.path) {
    if (asIndex && !builder.path.empty())
        builder.path.back() += "[" + part + "]";
    else
        builder.path.push_back(std::move(part));
}

RuleAssetBuilder::PathScope::~PathScope() {
    builder.path = std::move(saved);
}

std::string RuleAssetBuilder::CurrentPath() const {
    std::string result;
    for (const std::string& part : path) result += (result.empty() ? "" : ".") + part;
    return result;
}

void RuleAssetBuilder::Fail(const std::string& nodeName, const std::string& className,
                            const std::string& problem) const {
    std::string message = fileName + ": node \"" + nodeName + "\"";
    if (!className.empty()) message += " (" + className + ")";
    // Marked as located, so the enclosing BuildInline calls pass it on unchanged and the message
    // names the node where the problem arose.
    throw RuleAssetError(message + ": " + problem, true);
}

std::string RuleAssetBuilder::ClassNameOf(const RuleNode* node) const {
    auto it = classOf.find(node);
    return it == classOf.end() ? std::string("node of unknown class") : it->second;
}

std::shared_ptr<RuleNode> RuleAssetBuilder::BuildNode(const RuleJson& value) {
    const std::string here = CurrentPath();
    if (value.is_object() && value.contains(RefKey)) {
        // The node comes whole from the table, so a field written beside "$ref" would have no
        // effect; it is refused rather than ignored.
        for (auto it = value.begin(); it != value.end(); ++it)
            if (it.key() != RefKey && it.key() != CommentKey)
                Fail(here, "", "a reference holds only \"$ref\", not \"" + it.key() + "\"");
        const RuleJson& ref = value[RefKey];
        if (!ref.is_string()) Fail(here, "", "\"$ref\" must be the text id of a node in \"nodes\"");
        return BuildNodeById(ref.get<std::string>());
    }
    return BuildInline(value, here);
}

std::shared_ptr<RuleNode> RuleAssetBuilder::BuildNodeById(const std::string& id) {
    // References to one id share the same object, not copies of it.
    if (auto it = built.find(id); it != built.end()) return it->second;
    const std::string here = CurrentPath();
    if (nodesTable == nullptr || !nodesTable->contains(id))
        Fail(here, "", "refers to \"" + id + "\", which is not in \"nodes\"");
    // An id still in this set belongs to a node whose build is under way. If a refers to b and b
    // to a, the second request for a finds it here and stops a recursion that would not end.
    if (building.count(id) != 0) Fail(id, "", "contains itself through its references");
    building.insert(id);
    std::vector<std::string> saved = std::move(path);
    // Inside a named node the path starts at its id, so an inline child is
    // "noRules.miniDomains[0]" wherever the reference stood.
    path = {id};
    std::shared_ptr<RuleNode> node;
    try {
        node = BuildInline((*nodesTable)[id], id);
    } catch (...) {
        path = std::move(saved);
        building.erase(id);
        throw;
    }
    path = std::move(saved);
    building.erase(id);
    // Stored only after the build succeeded, so a refused node is not handed out later.
    built[id] = node;
    return node;
}

std::shared_ptr<RuleNode> RuleAssetBuilder::BuildInline(const RuleJson& value, const std::string& nodeName) {
    if (!value.is_object())
        Fail(nodeName, "", "expected a node object with \"$class\", got " + detail::Describe(value));
    if (!value.contains(ClassKey) || !value[ClassKey].is_string())
        Fail(nodeName, "", "the node has no \"$class\" text");
    const std::string className = value[ClassKey].get<std::string>();
    const RuleAssetRegistry::ClassSpec* spec = registry.Find(className);
    if (spec == nullptr) Fail(nodeName, className, "unknown class \"" + className + "\"");

    if (nodeDepth >= MaxNodeNesting)
        Fail(nodeName, className,
             "nodes nest deeper than " + std::to_string(MaxNodeNesting) + " levels (counting references)");
    // The constructor raises the builder's counter and binds to it; the destructor lowers it on a
    // return and on a throw alike.
    struct DepthScope {
        int& depth;
        explicit DepthScope(int& d) : depth(++d) {}
        ~DepthScope() { --depth; }
    } depthScope(nodeDepth);

    std::shared_ptr<RuleNode> node = spec->make();
    for (auto it = value.begin(); it != value.end(); ++it) {
        const std::string& key = it.key();
        if (key == ClassKey || key == CommentKey) continue;
        auto field = spec->fields.find(key);
        if (field == spec->fields.end()) Fail(nodeName, className, "unknown field \"" + key + "\"");
        PathScope scope(*this, key);
        try {
            field->second(*node, it.value(), *this);
        } catch (const RuleAssetError& e) {
            // A located error comes from a nested node and already names it. Otherwise the node,
            // class and field are added here.
            if (e.located) throw;
            Fail(nodeName, className, "field \"" + key + "\": " + e.what());
        }
    }
    // Checks wait until the fields are read, so they see the defaults of fields left out and do
    // not depend on the order in the file.
    for (const auto& check : spec->checks) {
        const std::string problem = check(*node);
        if (!problem.empty()) Fail(nodeName, className, problem);
    }
    classOf[node.get()] = className;
    return node;
}

}  // namespace oudiro
