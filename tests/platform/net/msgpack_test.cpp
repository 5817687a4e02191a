// SPDX-License-Identifier: MIT
#include "platform/net/msgpack.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/net/room_link.h"

namespace irorov {
namespace {

// The values are picked to need different encodings: 4000000000 does not fit a signed 32-bit
// integer, -200 does not fit one signed byte, and 300 characters are more than a one-byte length
// can tell. The list adds a nil and mixed numbers.
TEST(Msgpack, RoundTripsWhatTheRoomSends) {
    NetValue v = NetValue::map({{"turn", NetValue(12)},
                                {"x", NetValue(-0.304)},
                                {"big", NetValue(int64_t(4000000000))},
                                {"neg", NetValue(-200)},
                                {"held", NetValue(true)},
                                {"room", NetValue("ABCDEF")},
                                {"long", NetValue(std::string(300, 'a'))},
                                {"list", NetValue::array({NetValue(), NetValue(1.5), NetValue(-3)})}});
    std::string bytes = encodeMsgpack(v);
    size_t at = 0;
    NetValue back;
    ASSERT_TRUE(decodeMsgpack(bytes, at, back));
    // decodeMsgpack moves `at` past what it has read, so reaching the size means no byte was left
    // over.
    EXPECT_EQ(at, bytes.size());
    // Comparing the bytes covers the nested list and the nil without walking the tree. It also
    // needs the map's entries to be written in the same order both times.
    EXPECT_EQ(encodeMsgpack(back), bytes);
    int64_t i = 0;
    double d = 0;
    EXPECT_TRUE(back.find("big")->asInt(i) && i == 4000000000);
    EXPECT_TRUE(back.find("neg")->asInt(i) && i == -200);
    EXPECT_TRUE(back.find("x")->asNumber(d) && d == -0.304);
    EXPECT_EQ(back.find("long")->asString()->size(), 300u);
}

// Bytes off the network: every one of these is refused, none is read past its end.
TEST(Msgpack, RefusesBytesThatAreNotOneValue) {
    // Strings with zero bytes are given their length, since a plain literal would end at the first
    // zero. "\xa5" stands apart from "ab" because a and b are hex digits and would join the
    // escape; it announces five characters and two follow. In the last row twenty one-item arrays
    // are wrapped around the number 1.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"a string longer than the bytes",
         "\xa5"
         "ab"},
        {"a str32 claiming 4 GB", std::string("\xdb\xff\xff\xff\xff", 5)},
        {"an array claiming 65535 items", std::string("\xdc\xff\xff\x01", 4)},
        {"a map with a number for a key", std::string("\x81\x01\x02", 3)},
        {"a cut float64", std::string("\xcb\x00\x00", 3)},
        {"binary data", std::string("\xc4\x01\x00", 3)},
        {"the unused byte", "\xc1"},
        {"nested past the depth", std::string(20, '\x91') + '\x01'},
    };
    for (const auto& [name, bytes] : cases) {
        size_t at = 0;
        NetValue v;
        EXPECT_FALSE(decodeMsgpack(bytes, at, v)) << name;
    }
}

// The getters return false when the value does not fit: NaN is no usable number, 1.5 is no
// integer, and the text "3" is not converted. A double with a whole value, 2.0, does pass as an
// integer.
TEST(Msgpack, NumbersAreCheckedBeforeUse) {
    double d = 0;
    int64_t i = 0;
    EXPECT_FALSE(NetValue(std::nan("")).asNumber(d));
    EXPECT_FALSE(NetValue(1.5).asInt(i));
    EXPECT_TRUE(NetValue(2.0).asInt(i) && i == 2);
    EXPECT_FALSE(NetValue("3").asNumber(d));
}

TEST(RoomLink, RefusesAddressesAndCodesThatCannotWork) {
    const std::pair<const char*, RoomLinkSettings> cases[] = {
        {"no scheme", {.server = "127.0.0.1:2567"}},
        {"TLS", {.server = "wss://127.0.0.1:2567"}},
        {"a port that is not a number", {.server = "ws://127.0.0.1:http"}},
        {"a host with a space", {.server = "ws://bad host:1"}},
        {"a code with an O", {.server = "ws://127.0.0.1:2567", .host = false, .code = "ABCDEO"}},
        {"a code with a digit", {.server = "ws://127.0.0.1:2567", .host = false, .code = "ABCDE1"}},
        {"a short code", {.server = "ws://127.0.0.1:2567", .code = "ABCDE"}},
        {"a join without a code", {.server = "ws://127.0.0.1:2567", .host = false}},
    };
    for (const auto& [name, settings] : cases) {
        // A fresh string for each row, so a message left by an earlier refusal cannot satisfy the
        // check below.
        std::string error;
        EXPECT_EQ(RoomLink::open(settings, error), nullptr) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
    // The counterpart to the rows above: ABCDEO and ABCDE1 differ from this code in their last
    // character alone.
    EXPECT_TRUE(RoomLink::validCode("ABCDEF"));
}

}  // namespace
}  // namespace irorov
