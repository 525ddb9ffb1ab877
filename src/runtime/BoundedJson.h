#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace oudiro {

// Thrown when a text nests arrays and objects deeper than the reader allows.
class JsonTooDeepError : public std::runtime_error {
public:
    explicit JsonTooDeepError(int limit)
        : std::runtime_error("JSON nested deeper than " + std::to_string(limit) + " levels") {}
};

// Reads JSON from outside (a peer, a server, a file) and refuses nesting beyond a limit while it
// parses, so that no later walk over the value (a copy, a dump, a comparison, all recursive) can
// run out of stack. The parse itself keeps no recursion of its own.
//
//   auto body = BoundedJson::TryParse<nlohmann::json>(text, 64);
//   if (body.is_discarded()) ...  // not JSON, or too deep
class BoundedJson {
public:
    // Throws J::parse_error for text that is not JSON and JsonTooDeepError for too deep a nesting.
    template <class J>
    static J Parse(std::string_view text, int maxDepth) {
        J result;
        DepthBoundedSax<J> sax(result, maxDepth, true);
        const bool ok = J::sax_parse(text, &sax, nlohmann::detail::input_format_t::json, true);
        if (sax.tooDeep) throw JsonTooDeepError(maxDepth);
        if (!ok) throw std::invalid_argument("The text is not JSON");
        return result;
    }

    // A discarded value for text that is not JSON or nests too deeply; never throws.
    template <class J>
    static J TryParse(std::string_view text, int maxDepth) {
        J result;
        DepthBoundedSax<J> sax(result, maxDepth, false);
        const bool ok = J::sax_parse(text, &sax, nlohmann::detail::input_format_t::json, true);
        if (!ok || sax.tooDeep || result.is_discarded()) return J(nlohmann::detail::value_t::discarded);
        return result;
    }

private:
    // The library's own reader of a whole value, with a count of the open arrays and objects.
    template <class J>
    class DepthBoundedSax : public nlohmann::detail::json_sax_dom_parser<J> {
        using Base = nlohmann::detail::json_sax_dom_parser<J>;

    public:
        DepthBoundedSax(J& root, int limit, bool allowExceptions)
            : Base(root, allowExceptions), limit(limit) {}

        bool start_object(std::size_t elements) {
            if (++depth > limit) return TooDeep();
            return Base::start_object(elements);
        }
        bool end_object() {
            --depth;
            return Base::end_object();
        }
        bool start_array(std::size_t elements) {
            if (++depth > limit) return TooDeep();
            return Base::start_array(elements);
        }
        bool end_array() {
            --depth;
            return Base::end_array();
        }

        bool tooDeep = false;

    private:
        bool TooDeep() {
            tooDeep = true;
            return false;
        }
        int limit;
        int depth = 0;
    };
};

}  // namespace oudiro
