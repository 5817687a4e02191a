// SPDX-License-Identifier: MIT
#include "platform/net/msgpack.h"

#include <cmath>
#include <cstring>

namespace irorov {

// Converts NetValue trees to MessagePack bytes and back. appendMsgpack() walks a value recursively
// and picks the short forms for integers and lengths, while decodeMsgpack() runs a Reader whose
// value() chooses by the first byte and recurses through items() and fields(). The Reader moves a
// cursor of its own, so the caller's position changes only once a whole value has been read.
NetValue NetValue::array(Items items) {
    NetValue v;
    v.kind_ = Kind::Array;
    v.items_ = std::move(items);
    return v;
}

NetValue NetValue::map(Fields fields) {
    NetValue v;
    v.kind_ = Kind::Map;
    v.fields_ = std::move(fields);
    return v;
}

bool NetValue::asBool(bool& out) const {
    if (kind_ != Kind::Bool) return false;
    out = int_ != 0;
    return true;
}

bool NetValue::asInt(int64_t& out) const {
    if (kind_ == Kind::Int) {
        out = int_;
        return true;
    }
    // Whole numbers may arrive as doubles: 3.0 gives 3, while 3.5 is refused. The bound lies just
    // under 2^53, up to which a double holds each integer exactly, and it keeps the cast within
    // int64_t.
    if (kind_ == Kind::Float && std::isfinite(float_) && std::trunc(float_) == float_ &&
        std::fabs(float_) < 9e15) {
        out = int64_t(float_);
        return true;
    }
    return false;
}

bool NetValue::asNumber(double& out) const {
    if (kind_ == Kind::Int) {
        out = double(int_);
        return true;
    }
    if (kind_ != Kind::Float || !std::isfinite(float_)) return false;
    out = float_;
    return true;
}

// A linear search in which the first of several equal keys wins. A value that is not a map has no
// fields and gives null.
const NetValue* NetValue::find(std::string_view key) const {
    for (const auto& [k, v] : fields_)
        if (k == key) return &v;
    return nullptr;
}

// Turns a value of another kind into a map. An existing key is not replaced: the new field goes at
// the end, and find() still returns the earlier one.
void NetValue::set(std::string key, NetValue v) {
    kind_ = Kind::Map;
    fields_.emplace_back(std::move(key), std::move(v));
}

namespace {

// Writes the most significant byte first, as MessagePack asks: 0x1234 in two bytes goes out as 12
// 34.
void putBig(std::string& out, uint64_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out += char((v >> (8 * i)) & 0xff);
}

// Picks the smallest header that holds n. A b8 of 0 means the type has no one-byte length, as with
// arrays and maps: a string of 40 bytes starts d9 28, an array of 20 items dc 00 14.
void putLength(std::string& out, size_t n, uint8_t fix, size_t fixMax, uint8_t b8, uint8_t b16, uint8_t b32) {
    if (n <= fixMax) {
        out += char(fix | n);
    } else if (b8 && n <= 0xff) {
        out += char(b8);
        putBig(out, n, 1);
    } else if (n <= 0xffff) {
        out += char(b16);
        putBig(out, n, 2);
    } else {
        out += char(b32);
        putBig(out, n, 4);
    }
}

void putInt(std::string& out, int64_t i) {
    if (i >= 0 && i < 128) {
        out += char(i);
    } else if (i < 0 && i >= -32) {
        // One byte holds -32 to -1: -32 becomes e0 and -1 becomes ff.
        out += char(0xe0 | (i + 32));
    } else if (i >= 0) {
        int bytes = i <= 0xff ? 1 : i <= 0xffff ? 2 : i <= 0xffffffffLL ? 4 : 8;
        out += char(bytes == 1 ? 0xcc : bytes == 2 ? 0xcd : bytes == 4 ? 0xce : 0xcf);
        putBig(out, uint64_t(i), bytes);
    } else {
        // putBig() keeps the low bytes of the two's complement form, so -200 goes out as d1 ff 38.
        int bytes = i >= -128 ? 1 : i >= -32768 ? 2 : i >= INT32_MIN ? 4 : 8;
        out += char(bytes == 1 ? 0xd0 : bytes == 2 ? 0xd1 : bytes == 4 ? 0xd2 : 0xd3);
        putBig(out, uint64_t(i), bytes);
    }
}

// Bounds the recursion of Reader::value(). The outermost value has depth 0, and a value at depth 9
// is refused.
constexpr int kMaxDepth = 8;

struct Reader {
    std::string_view b;
    size_t at;
    bool take(size_t n, const uint8_t*& p) {
        // Subtracting avoids the overflow that at + n could have with a huge n. It needs at to be
        // no greater than b.size(), which decodeMsgpack() checks before it makes the Reader.
        if (n > b.size() - at) return false;
        p = reinterpret_cast<const uint8_t*>(b.data() + at);
        at += n;
        return true;
    }
    bool big(int bytes, uint64_t& v) {
        const uint8_t* p;
        if (!take(size_t(bytes), p)) return false;
        v = 0;
        for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
        return true;
    }
    bool string(size_t n, NetValue& out) {
        const uint8_t* p;
        if (!take(n, p)) return false;
        out = NetValue(std::string(reinterpret_cast<const char*>(p), n));
        return true;
    }
    bool items(size_t n, NetValue& out, int depth) {
        // Each item takes at least a byte: a count beyond the bytes left is a lie.
        if (n > b.size() - at) return false;
        NetValue::Items items(n);
        for (auto& it : items)
            if (!value(it, depth + 1)) return false;
        out = NetValue::array(std::move(items));
        return true;
    }
    bool fields(size_t n, NetValue& out, int depth) {
        // A field takes at least two bytes, one for the key and one for the value, so a larger
        // count cannot be true and is refused before reserve() uses it.
        if (n > (b.size() - at) / 2) return false;
        NetValue::Fields fields;
        fields.reserve(n);
        for (size_t i = 0; i < n; ++i) {
            NetValue k, v;
            // The key is read as an ordinary value and then has to be a string. Repeated keys are
            // kept in the order they came.
            if (!value(k, depth + 1) || !k.asString() || !value(v, depth + 1)) return false;
            fields.emplace_back(*k.asString(), std::move(v));
        }
        out = NetValue::map(std::move(fields));
        return true;
    }
    bool value(NetValue& out, int depth) {
        if (depth > kMaxDepth) return false;
        const uint8_t* p;
        if (!take(1, p)) return false;
        const uint8_t c = *p;
        uint64_t n = 0;
        if (c < 0x80) return out = NetValue(int64_t(c)), true;
        // The byte is its own two's complement value: ff read as int8_t is -1.
        if (c >= 0xe0) return out = NetValue(int64_t(int8_t(c))), true;
        // The low bits of these short forms carry the length: a5 is a string of 5 bytes, 93 an
        // array of 3 items, 82 a map of 2 fields.
        if ((c & 0xe0) == 0xa0) return string(c & 0x1f, out);
        if ((c & 0xf0) == 0x90) return items(c & 0x0f, out, depth);
        if ((c & 0xf0) == 0x80) return fields(c & 0x0f, out, depth);
        switch (c) {
            case 0xc0:
                out = NetValue();
                return true;
            case 0xc2:
                out = NetValue(false);
                return true;
            case 0xc3:
                out = NetValue(true);
                return true;
            case 0xcc:
            case 0xcd:
            case 0xce:
            case 0xcf:
                // The four type bytes stand in order of width, so the shift gives 1, 2, 4 or 8
                // bytes.
                if (!big(1 << (c - 0xcc), n)) return false;
                // An unsigned value beyond int64_t is refused, as the cast would make it negative.
                if (n > uint64_t(INT64_MAX)) return false;
                out = NetValue(int64_t(n));
                return true;
            case 0xd0:
            case 0xd1:
            case 0xd2:
            case 0xd3: {
                int bytes = 1 << (c - 0xd0);
                if (!big(bytes, n)) return false;
                // Moves the sign bit of the short integer to the top, and the signed shift back
                // copies it down: the single byte fe is read as 254, shifted by 56 each way, and
                // ends as -2.
                int shift = 64 - 8 * bytes;
                out = NetValue(int64_t(n << shift) >> shift);
                return true;
            }
            case 0xca: {
                if (!big(4, n)) return false;
                uint32_t u = uint32_t(n);
                float f;
                std::memcpy(&f, &u, 4);
                out = NetValue(double(f));
                return true;
            }
            case 0xcb: {
                if (!big(8, n)) return false;
                double d;
                std::memcpy(&d, &n, 8);
                out = NetValue(d);
                return true;
            }
            case 0xd9:
            case 0xda:
            case 0xdb:
                // The && also sets the order: big() must fill n before string() takes it as the
                // length.
                return big(1 << (c - 0xd9), n) && string(size_t(n), out);
            case 0xdc:
            case 0xdd:
                return big(c == 0xdc ? 2 : 4, n) && items(size_t(n), out, depth);
            case 0xde:
            case 0xdf:
                return big(c == 0xde ? 2 : 4, n) && fields(size_t(n), out, depth);
            default:
                return false;  // binary, extensions and the unused byte: nothing the server sends
        }
    }
};

}  // namespace

void appendMsgpack(std::string& out, const NetValue& v) {
    switch (v.kind()) {
        case NetValue::Kind::Nil:
            out += char(0xc0);
            break;
        case NetValue::Kind::Bool: {
            bool b = false;
            v.asBool(b);
            out += char(b ? 0xc3 : 0xc2);
            break;
        }
        case NetValue::Kind::Int: {
            int64_t i = 0;
            v.asInt(i);
            putInt(out, i);
            break;
        }
        case NetValue::Kind::Float: {
            // asNumber() refuses NaN and infinity and leaves d alone, so these go out as 0.
            double d = 0;
            v.asNumber(d);
            uint64_t u;
            std::memcpy(&u, &d, 8);
            out += char(0xcb);
            putBig(out, u, 8);
            break;
        }
        case NetValue::Kind::String:
            putLength(out, v.asString()->size(), 0xa0, 31, 0xd9, 0xda, 0xdb);
            out += *v.asString();
            break;
        case NetValue::Kind::Array:
            putLength(out, v.asArray()->size(), 0x90, 15, 0, 0xdc, 0xdd);
            for (const NetValue& it : *v.asArray()) appendMsgpack(out, it);
            break;
        case NetValue::Kind::Map:
            putLength(out, v.asMap()->size(), 0x80, 15, 0, 0xde, 0xdf);
            for (const auto& [k, it] : *v.asMap()) {
                appendMsgpack(out, NetValue(k));
                appendMsgpack(out, it);
            }
            break;
    }
}

std::string encodeMsgpack(const NetValue& v) {
    std::string out;
    appendMsgpack(out, v);
    return out;
}

// On failure both at and out keep their old values. Bytes after the value are left for the next
// call.
bool decodeMsgpack(std::string_view bytes, size_t& at, NetValue& out) {
    if (at > bytes.size()) return false;
    Reader r{bytes, at};
    if (!r.value(out, 0)) return false;
    at = r.at;
    return true;
}

}  // namespace irorov
