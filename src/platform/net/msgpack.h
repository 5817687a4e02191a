// SPDX-License-Identifier: MIT
#pragma once
// The values of the room server's messages and their MessagePack form: nil, booleans, integers,
// doubles, strings, arrays and maps with string keys. Decoding checks every length against the
// bytes at hand and stops at a depth, so that bytes off the network cannot run it off the end.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace irorov {

class NetValue {
  public:
    enum class Kind { Nil, Bool, Int, Float, String, Array, Map };
    using Items = std::vector<NetValue>;
    using Fields = std::vector<std::pair<std::string, NetValue>>;

    NetValue() = default;
    NetValue(bool b) : kind_(Kind::Bool), int_(b) {}
    NetValue(int i) : kind_(Kind::Int), int_(i) {}
    NetValue(int64_t i) : kind_(Kind::Int), int_(i) {}
    NetValue(double d) : kind_(Kind::Float), float_(d) {}
    NetValue(std::string s) : kind_(Kind::String), string_(std::move(s)) {}
    NetValue(const char* s) : kind_(Kind::String), string_(s) {}
    static NetValue array(Items items);
    static NetValue map(Fields fields);

    Kind kind() const { return kind_; }
    bool isNil() const { return kind_ == Kind::Nil; }
    bool isNumber() const { return kind_ == Kind::Int || kind_ == Kind::Float; }
    // A bool, an integer, a finite number, a string: or false/nullptr when it is not one.
    bool asBool(bool& out) const;
    bool asInt(int64_t& out) const;  // an integer, or a double with no fraction
    bool asNumber(double& out) const;
    const std::string* asString() const { return kind_ == Kind::String ? &string_ : nullptr; }
    const Items* asArray() const { return kind_ == Kind::Array ? &items_ : nullptr; }
    const Fields* asMap() const { return kind_ == Kind::Map ? &fields_ : nullptr; }
    // A map's field, or null.
    const NetValue* find(std::string_view key) const;
    // Adds a field to a map.
    void set(std::string key, NetValue v);

  private:
    Kind kind_ = Kind::Nil;
    int64_t int_ = 0;
    double float_ = 0;
    std::string string_;
    Items items_;
    Fields fields_;
};

std::string encodeMsgpack(const NetValue& v);
void appendMsgpack(std::string& out, const NetValue& v);
// Decodes one value at `at` and moves `at` past it; false on bytes that are not one value.
bool decodeMsgpack(std::string_view bytes, size_t& at, NetValue& out);

}  // namespace irorov
