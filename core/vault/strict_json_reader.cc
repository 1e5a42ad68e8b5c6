/*
 * Builds a JSON value through parser callbacks, and measures the depth of values already built.
 * Scalars go to put; a container opens a frame on stack_, and closing it hands the finished value
 * to put, which attaches it to the parent frame or makes it the root. A callback that returns
 * false ends the parse, and readStrictJson then yields nullopt.
 */
#include "vault/strict_json_reader.h"

#include <set>
#include <string>
#include <vector>

namespace vellora::vault {
namespace {

// Builds the value while keeping, for every open object, the names already seen.
class StrictBuilder {
 public:
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  bool null() { return put(Json(nullptr)); }
  bool boolean(bool v) { return put(Json(v)); }
  bool number_integer(number_integer_t v) { return put(Json(v)); }
  bool number_unsigned(number_unsigned_t v) { return put(Json(v)); }
  bool number_float(number_float_t v, const string_t&) { return put(Json(v)); }
  bool string(string_t& v) { return put(Json(std::move(v))); }
  bool binary(binary_t&) { return false; }

  bool start_object(std::size_t) { return open(Json::object()); }
  bool key(string_t& name) {
    auto& frame = stack_.back();
    // Names are kept per frame, so {"a":{"a":1}} passes while {"a":1,"a":2} stops at the second
    // name. insert copies the name, so it can still be moved below.
    if (!frame.names.insert(name).second) return false;
    frame.pendingKey = std::move(name);
    return true;
  }
  bool end_object() { return close(); }
  bool start_array(std::size_t) { return open(Json::array()); }
  bool end_array() { return close(); }

  bool parse_error(std::size_t, const std::string&, const Json::exception&) { return false; }

  std::optional<Json> take() { return done_ ? std::optional<Json>(std::move(root_)) : std::nullopt; }

 private:
  struct Frame {
    Json value;
    std::set<std::string> names;
    std::string pendingKey;
  };

  bool put(Json value) {
    if (stack_.empty()) {
      root_ = std::move(value);
      done_ = true;
      return true;
    }
    auto& frame = stack_.back();
    if (frame.value.is_object()) {
      frame.value.emplace(std::move(frame.pendingKey), std::move(value));
    } else {
      frame.value.push_back(std::move(value));
    }
    return true;
  }
  bool open(Json empty) {
    // Checked before the push: with kMaxJsonDepth frames open one more is refused, so exactly that
    // many nested levels are accepted.
    if (stack_.size() >= kMaxJsonDepth) return false;
    stack_.push_back(Frame{std::move(empty), {}, {}});
    return true;
  }
  bool close() {
    // The value is moved out before its frame goes, and the pop comes before put so that put sees
    // the parent.
    Json value = std::move(stack_.back().value);
    stack_.pop_back();
    return put(std::move(value));
  }

  std::vector<Frame> stack_;
  Json root_;
  bool done_ = false;
};

}  // namespace

std::optional<Json> readStrictJson(std::string_view text) {
  StrictBuilder builder;
  bool ok = false;
  try {
    ok = Json::sax_parse(text.begin(), text.end(), &builder, Json::input_format_t::json, true);
  } catch (const Json::exception&) {
    return std::nullopt;
  }
  return ok ? builder.take() : std::nullopt;
}

std::size_t jsonDepth(const Json& value) {
  // Iterative, so that measuring a hostile value cannot itself overflow the stack.
  std::size_t deepest = 0;
  std::vector<std::pair<const Json*, std::size_t>> pending{{&value, 0}};
  while (!pending.empty()) {
    // Copied, not referenced, because the pop below would leave a reference dangling. For
    // [1,{"a":[]}] the containers sit at depths 0, 1 and 2, which gives 3.
    const auto [node, depth] = pending.back();
    pending.pop_back();
    if (!node->is_structured()) continue;
    deepest = std::max(deepest, depth + 1);
    for (const auto& child : *node) pending.emplace_back(&child, depth + 1);
  }
  return deepest;
}

}  // namespace vellora::vault
