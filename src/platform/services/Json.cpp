#include "platform/services/Json.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Log.h"

namespace sprout {

TextPosition PositionOf(std::string_view text, size_t offset) {
    offset = std::min(offset, text.size());
    TextPosition p;
    size_t line_start = 0;
    for (size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++p.line;
            line_start = i + 1;
        }
    }
    p.column = static_cast<int>(offset - line_start) + 1;
    return p;
}

namespace {

// nlohmann's message reads "[json.exception.parse_error.101] parse error at line 1, column 5:
// syntax error ..."; keep only the part after the position, we report our own.
std::string ReasonOf(const std::string& what) {
    std::string_view s(what);
    // The bracketed tag is cut only when the text starts with it, so a "] " inside some other
    // message is left alone.
    if (auto b = s.find("] "); s.rfind("[json.exception.", 0) == 0 && b != std::string_view::npos)
        s.remove_prefix(b + 2);
    if (s.rfind("parse error", 0) == 0) {
        if (auto c = s.find(": "); c != std::string_view::npos) s.remove_prefix(c + 2);
    }
    return std::string(s);
}

// Builds the document straight from the parser's events. The ordered object keeps its keys in
// a vector and searches it on every insert, which made an object of N keys cost N*N/2 key
// comparisons (a save padded with 300,000 keys took most of a minute); here each object being
// built has a hash index beside it, so N keys cost O(N), and the result is the same: keys in
// file order, a repeated key keeping its first place and its last value.
class LinearBuilder final : public nlohmann::json_sax<Json> {
  public:
    explicit LinearBuilder(Json& root) : root_(root) {}

    bool null() override { return Put(nullptr); }
    bool boolean(bool v) override { return Put(v); }
    bool number_integer(number_integer_t v) override { return Put(v); }
    bool number_unsigned(number_unsigned_t v) override { return Put(v); }
    bool number_float(number_float_t v, const string_t&) override { return Put(v); }
    bool string(string_t& v) override { return Put(std::move(v)); }
    bool binary(binary_t& v) override { return Put(Json::binary(std::move(v))); }
    bool start_object(std::size_t) override {
        Json* object = Place(Json::object());
        open_.push_back({object, {}});
        return true;
    }
    bool key(string_t& k) override {
        Open& o = open_.back();
        auto& entries = static_cast<Entries&>(o.json->get_ref<Json::object_t&>());
        auto [at, added] = o.index.try_emplace(k, entries.size());
        if (added) entries.emplace_back(std::move(k), nullptr);
        next_ = &entries[at->second].second;
        return true;
    }
    bool end_object() override {
        open_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override {
        Json* array = Place(Json::array());
        open_.push_back({array, {}});
        return true;
    }
    bool end_array() override {
        open_.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        if (const auto* syntax = dynamic_cast<const Json::parse_error*>(&e)) error_byte_ = syntax->byte;
        error_ = e.what();
        return false;
    }

    const std::string& error() const { return error_; }
    // The parser's byte count at a syntax error (characters read), if it gave one.
    std::optional<std::size_t> error_byte() const { return error_byte_; }

  private:
    using Entries = Json::object_t::Container;
    struct Open {
        Json* json;
        std::unordered_map<std::string, std::size_t> index;  // objects only
    };
    // Where the next value goes: the root, the value of the key just read, or the end of the
    // array being built.
    Json* Place(Json&& value) {
        Json* target;
        if (open_.empty()) {
            target = &root_;
        } else if (open_.back().json->is_array()) {
            auto& array = open_.back().json->get_ref<Json::array_t&>();
            array.push_back(nullptr);
            target = &array.back();
        } else {
            target = next_;
        }
        *target = std::move(value);
        return target;
    }
    template <typename T>
    bool Put(T&& v) {
        Place(Json(std::forward<T>(v)));
        return true;
    }

    Json& root_;
    std::vector<Open> open_;
    Json* next_ = nullptr;
    std::string error_;
    std::optional<std::size_t> error_byte_;
};

}  // namespace

std::string JsonSyntaxError::ToString() const {
    return position ? fmt::format("line {}, column {}: {}", position->line, position->column, reason) : reason;
}

std::optional<Json> ParseJson(std::string_view text, std::string_view source, JsonSyntaxError* error) {
    JsonSyntaxError local;
    JsonSyntaxError& e = error ? *error : local;
    if (size_t at = JsonTooDeepAt(text); at != std::string_view::npos) {
        // Refused before the parser recurses into it: a deep document would overflow the stack.
        e.position = PositionOf(text, at);
        e.reason = fmt::format("nested more than {} levels deep", kMaxJsonDepth);
    } else {
        try {
            Json root;
            LinearBuilder builder(root);
            if (Json::sax_parse(text.begin(), text.end(), &builder)) return root;
            // `byte` counts the characters read, so the offending one is at byte - 1.
            if (auto b = builder.error_byte()) e.position = PositionOf(text, *b > 0 ? *b - 1 : 0);
            e.reason = ReasonOf(builder.error());
        } catch (const Json::exception& x) {
            e.reason = ReasonOf(x.what());
        }
    }
    if (!error) {
        Log::Errorf("{}: {}", source, e.ToString());
    }
    return std::nullopt;
}

// Keeps one entry per source, holding the full text for comparison. A changed text is parsed again
// and replaces the entry, while callers that hold the earlier document keep it alive through their
// own pointer.
std::shared_ptr<const Json> ParseJsonShared(std::string_view text, std::string_view source, JsonSyntaxError* error) {
    struct Entry {
        std::string text;
        std::shared_ptr<const Json> json;
    };
    static std::map<std::string, Entry, std::less<>> cache;
    auto it = cache.find(source);
    if (it != cache.end() && it->second.text == text) return it->second.json;
    auto parsed = ParseJson(text, source, error);
    if (!parsed) {
        // Drops the document of the earlier text, so going back to that text parses it again.
        if (it != cache.end()) cache.erase(it);
        return nullptr;
    }
    auto json = std::make_shared<const Json>(std::move(*parsed));
    cache.insert_or_assign(std::string(source), Entry{std::string(text), json});
    return json;
}

}  // namespace sprout
