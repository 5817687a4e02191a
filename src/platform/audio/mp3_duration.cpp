// SPDX-License-Identifier: MIT
// MP3 length from MPEG frame headers, without decoding: the simulated player needs how long a
// sound is audible.
#include <sys/stat.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/audio/audio.h"

namespace irorov {
namespace {

struct Frame {
    int sampleRate = 0;
    int samples = 0;  // per frame
    int bytes = 0;
    int sideInfo = 0;  // bytes of side information after the header (Layer III)
};

bool parseHeader(const uint8_t* h, Frame& f) {
    if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0) return false;
    int version = (h[1] >> 3) & 3;  // 0: 2.5, 2: 2, 3: 1
    int layer = (h[1] >> 1) & 3;    // 1: III, 2: II, 3: I
    int bitrateIndex = h[2] >> 4, rateIndex = (h[2] >> 2) & 3, padding = (h[2] >> 1) & 1;
    bool mono = (h[3] >> 6) == 3;
    if (version == 1 || layer == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return false;
    static const int kBitrates[5][15] = {
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // 1, I
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // 1, II
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // 1, III
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // 2, I
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // 2, II and III
    };
    static const int kRates[3] = {44100, 48000, 32000};
    bool v1 = version == 3;
    int row = v1 ? 3 - layer : (layer == 3 ? 3 : 4);
    int bitrate = kBitrates[row][bitrateIndex] * 1000;
    f.sampleRate = kRates[rateIndex] >> (v1 ? 0 : version == 2 ? 1 : 2);
    if (layer == 3) {
        f.samples = 384;
        f.bytes = (12 * bitrate / f.sampleRate + padding) * 4;
    } else {
        f.samples = (layer == 1 && !v1) ? 576 : 1152;
        f.bytes = (layer == 1 && !v1 ? 72 : 144) * bitrate / f.sampleRate + padding;
    }
    f.sideInfo = layer != 1 ? 0 : v1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    return f.bytes > 4;
}

uint32_t be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Sound files are small; a bigger one is not read into memory.
constexpr size_t kMaxSoundBytes = 64u << 20;

}  // namespace

double mp3Duration(const std::string& file, std::string* error) {
    auto fail = [&](const char* why) {
        if (error) *error = why;
        return -1.0;
    };
    // Plain reads and no stream exceptions: a folder or an unreadable file fails alone.
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return fail("no such file");
    if (!S_ISREG(st.st_mode)) return fail("not a file");
    if (size_t(st.st_size) > kMaxSoundBytes) return fail("larger than 64 MB");
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), std::fclose);
    if (!in) return fail("cannot be read");
    std::vector<uint8_t> d(size_t(st.st_size));
    d.resize(std::fread(d.data(), 1, d.size(), in.get()));
    if (std::ferror(in.get())) return fail("cannot be read");
    return mp3DurationOfBytes(d, error);
}

double mp3DurationOfBytes(const std::vector<uint8_t>& d, std::string* error) {
    auto fail = [&](const char* why) {
        if (error) *error = why;
        return -1.0;
    };
    size_t pos = 0;
    // An ID3v2 tag in front: its size is a 28-bit number in four 7-bit bytes.
    if (d.size() >= 10 && d[0] == 'I' && d[1] == 'D' && d[2] == '3')
        pos = 10 + (size_t(d[6] & 0x7F) << 21 | size_t(d[7] & 0x7F) << 14 | size_t(d[8] & 0x7F) << 7 |
                    (d[9] & 0x7F));
    // Find the first frame whose successor is also a frame, to skip stray sync bytes.
    Frame first;
    for (; pos + 4 <= d.size(); ++pos) {
        if (!parseHeader(&d[pos], first)) continue;
        size_t next = pos + first.bytes;
        Frame f2;
        if (next + 4 > d.size() || parseHeader(&d[next], f2)) break;
    }
    if (pos + 4 > d.size()) return fail("no MPEG audio frames");

    // A Xing/Info frame (LAME writes one) carries the frame count and the encoder's delay and
    // padding; the frame itself is silent.
    size_t xing = pos + 4 + first.sideInfo;
    if (xing + 8 <= d.size() &&
        (std::equal(&d[xing], &d[xing] + 4, "Xing") || std::equal(&d[xing], &d[xing] + 4, "Info"))) {
        uint32_t flags = be32(&d[xing + 4]);
        size_t at = xing + 8;
        if (flags & 1 && at + 4 <= d.size()) {
            double frames = be32(&d[at]);
            at += 4;
            if (flags & 2) at += 4;
            if (flags & 4) at += 100;
            if (flags & 8) at += 4;
            // A damaged count cannot claim more frames than the file has room for, even at the
            // lowest bitrate of this kind of frame.
            uint8_t smallest[4] = {d[pos], d[pos + 1], uint8_t((d[pos + 2] & 0x0C) | 0x10), d[pos + 3]};
            Frame low;
            if (parseHeader(smallest, low))
                frames = std::min(frames, double((d.size() - pos) / size_t(low.bytes)) + 1);
            double samples = frames * first.samples;
            if (at + 24 <= d.size() && std::equal(&d[at], &d[at] + 4, "LAME")) {
                int delay = d[at + 21] << 4 | d[at + 22] >> 4;
                int pad = (d[at + 22] & 0x0F) << 8 | d[at + 23];
                if (samples > delay + pad) samples -= delay + pad;
            }
            return samples / first.sampleRate;
        }
    }
    double samples = 0;
    int rate = first.sampleRate;
    while (pos + 4 <= d.size()) {
        Frame f;
        if (!parseHeader(&d[pos], f)) break;
        samples += f.samples;
        pos += f.bytes;
    }
    return samples / rate;
}

}  // namespace irorov
