# SPDX-License-Identifier: MIT
"""Synthesised sound effects: modal wood impacts, filtered-noise slides and rattles,
additive chimes, a small brass fanfare and a buzzer. Written as WAV, encoded by lame."""

import math
import os
import random
import struct
import subprocess
import tempfile
import wave

SR = 44100
TAU = 2.0 * math.pi


# ---------------- building blocks ----------------

def silence(seconds):
    return [0.0] * int(round(seconds * SR))


def mix_into(dst, src, at=0.0, gain=1.0):
    o = int(round(at * SR))
    need = o + len(src)
    if need > len(dst):
        dst.extend([0.0] * (need - len(dst)))
    for i, v in enumerate(src):
        dst[o + i] += v * gain
    return dst


def modal(freqs, amps, decays, dur, attack=0.0004, seed=0, detune=0.0):
    """Sum of exponentially damped sines (modes of a struck body). decays in seconds."""
    rng = random.Random(seed)
    n = int(dur * SR)
    out = [0.0] * n
    for f, a, d in zip(freqs, amps, decays):
        f *= 1.0 + detune * (rng.random() - 0.5)
        ph = rng.random() * 0.3
        w = TAU * f / SR
        k = math.exp(-1.0 / (d * SR))
        env = a
        for i in range(n):
            out[i] += env * math.sin(w * i + ph)
            env *= k
    na = max(1, int(attack * SR))
    for i in range(min(na, n)):
        out[i] *= i / na
    return out


def noise(dur, seed):
    rng = random.Random(seed)
    return [rng.uniform(-1.0, 1.0) for _ in range(int(dur * SR))]


def decay_env(sig, tau, attack=0.0005):
    na = max(1, int(attack * SR))
    k = math.exp(-1.0 / (tau * SR))
    e = 1.0
    for i in range(len(sig)):
        a = i / na if i < na else 1.0
        sig[i] *= e * a
        e *= k
    return sig


class Biquad:
    """RBJ cookbook biquad."""

    def __init__(self, kind, f0, q=0.707):
        w = TAU * f0 / SR
        cw, sw = math.cos(w), math.sin(w)
        alpha = sw / (2.0 * q)
        if kind == "lp":
            b = ((1 - cw) / 2, 1 - cw, (1 - cw) / 2)
        elif kind == "hp":
            b = ((1 + cw) / 2, -(1 + cw), (1 + cw) / 2)
        elif kind == "bp":
            b = (alpha, 0.0, -alpha)
        else:
            raise ValueError(kind)
        a0, a1, a2 = 1 + alpha, -2 * cw, 1 - alpha
        self.b = tuple(x / a0 for x in b)
        self.a = (a1 / a0, a2 / a0)

    def run(self, sig):
        b0, b1, b2 = self.b
        a1, a2 = self.a
        x1 = x2 = y1 = y2 = 0.0
        out = [0.0] * len(sig)
        for i, x in enumerate(sig):
            y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
            x2, x1, y2, y1 = x1, x, y1, y
            out[i] = y
        return out


def lp(sig, f, q=0.707):
    return Biquad("lp", f, q).run(sig)


def hp(sig, f, q=0.707):
    return Biquad("hp", f, q).run(sig)


def bp(sig, f, q=1.0):
    return Biquad("bp", f, q).run(sig)


def tone(freq_fn, dur, harmonics, env_fn, phase=0.0):
    """Additive oscillator. freq_fn(t) in Hz, harmonics: list of (multiple, amplitude),
    env_fn(t) amplitude. Partials above 12 kHz are skipped to stay band-limited."""
    n = int(dur * SR)
    out = [0.0] * n
    ph = phase
    for i in range(n):
        t = i / SR
        f = freq_fn(t)
        ph += TAU * f / SR
        s = 0.0
        for m, a in harmonics:
            if m * f < 12000.0:
                s += a * math.sin(m * ph)
        out[i] = s * env_fn(t)
    return out


def adsr(attack, hold, release, total=None):
    def e(t):
        if t < attack:
            return 0.5 - 0.5 * math.cos(math.pi * t / attack)
        if t < attack + hold:
            return 1.0
        r = (t - attack - hold) / release
        return 0.0 if r >= 1 else 0.5 + 0.5 * math.cos(math.pi * r)
    return e


def bell(freq, dur, decay=0.3, partials=((1, 1.0), (2.0, 0.35), (3.01, 0.12), (4.2, 0.05)),
         attack=0.003):
    n = int(dur * SR)
    out = [0.0] * n
    for m, a in partials:
        w = TAU * freq * m / SR
        if freq * m > 14000:
            continue
        k = math.exp(-1.0 / (decay / m ** 0.7 * SR))
        e = a
        for i in range(n):
            out[i] += e * math.sin(w * i)
            e *= k
    na = int(attack * SR)
    for i in range(min(na, n)):
        out[i] *= 0.5 - 0.5 * math.cos(math.pi * i / na)
    return out


def fade(sig, fin=0.002, fout=0.01):
    ni, no = int(fin * SR), int(fout * SR)
    for i in range(min(ni, len(sig))):
        sig[i] *= 0.5 - 0.5 * math.cos(math.pi * i / ni)
    for i in range(min(no, len(sig))):
        sig[-1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / no)
    return sig


def fit(sig, seconds):
    n = int(round(seconds * SR))
    return (sig + [0.0] * n)[:n]


def normalise(sig, level_db=0.0, target_rms=0.14, peak=0.89):
    """Scale so the loudest 30 ms window hits the target RMS (shifted by level_db),
    without letting the peak pass the ceiling."""
    w = int(0.03 * SR)
    best = 1e-9
    for s in range(0, max(1, len(sig) - w + 1), w // 3):
        seg = sig[s:s + w]
        best = max(best, math.sqrt(sum(v * v for v in seg) / max(1, len(seg))))
    g = target_rms * 10 ** (level_db / 20.0) / best
    pk = max(abs(v) for v in sig) or 1e-9
    g = min(g, peak / pk)
    return [v * g for v in sig]


def loop_crossfade(sig, seconds, xfade):
    """sig is longer than seconds + xfade; the tail past the loop point is blended into the
    head with equal-power curves, so the end runs straight into the start."""
    n, x = int(round(seconds * SR)), int(round(xfade * SR))
    out = sig[:n]
    for i in range(x):
        t = i / x
        out[i] = sig[i] * math.sin(0.5 * math.pi * t) + sig[n + i] * math.cos(0.5 * math.pi * t)
    return out


# ---------------- the sounds ----------------

# Mode ratios of a free circular plate (small wooden disc), lowest mode first.
DISC = (1.0, 1.73, 2.33, 3.91, 4.11, 6.30)


def wood_tock(f0, dur, seed, bright=1.0, decay=0.028):
    amps = [1.0, 0.7 * bright, 0.5 * bright, 0.45 * bright, 0.3 * bright ** 1.5, 0.2 * bright ** 2]
    decays = [decay / (r ** 0.9) for r in DISC]
    body = modal([f0 * r for r in DISC], amps, decays, dur, seed=seed, detune=0.03)
    # the contact itself: a very short broadband knock keeps it woody rather than tonal
    click = decay_env(bp(noise(0.008, seed + 1), 2600 * bright, 0.5), 0.0012)
    mix_into(body, click, 0.0, 3.0 * bright)
    return body


def sfx_button():
    s = modal([2100, 3300, 1200], [0.6, 0.3, 0.25], [0.009, 0.005, 0.006], 0.06, seed=1)
    mix_into(s, decay_env(bp(noise(0.004, 2), 3000, 1.2), 0.0006), 0, 0.8)
    return fade(lp(s, 6500), 0.0005, 0.015)


def sfx_button_bottomBarSwitch():
    s = silence(0.12)
    a = modal([1500, 2400, 800], [0.6, 0.25, 0.2], [0.011, 0.006, 0.006], 0.05, seed=3)
    b = modal([2100, 3400, 1100], [0.6, 0.25, 0.2], [0.012, 0.006, 0.006], 0.06, seed=4)
    mix_into(a, decay_env(bp(noise(0.003, 5), 2800, 1.2), 0.0005), 0, 0.6)
    mix_into(b, decay_env(bp(noise(0.003, 6), 3600, 1.2), 0.0005), 0, 0.6)
    mix_into(s, a, 0.0)
    mix_into(s, b, 0.055, 0.9)
    return fade(lp(fit(s, 0.12), 7000), 0.0005, 0.012)


def sfx_puck_hits_puck_1():
    s = wood_tock(1750, 0.11, seed=11, decay=0.02)
    return fade(lp(s, 9000), 0.0003, 0.02)


def sfx_striker_hits_puck_1():
    s = wood_tock(1350, 0.12, seed=12, bright=1.3, decay=0.026)
    thump = modal([420, 640], [0.5, 0.3], [0.016, 0.011], 0.06, seed=13)
    mix_into(s, thump, 0.0, 0.8)
    return fade(lp(s, 11000), 0.0003, 0.02)


def sfx_puck_hits_edge_1():
    # low enough to read as a thud, high enough that a phone speaker still plays it
    s = modal([240, 410, 620, 900, 1350], [0.8, 0.8, 0.55, 0.3, 0.15],
              [0.045, 0.035, 0.024, 0.015, 0.009], 0.15, seed=14, attack=0.0008)
    burst = decay_env(lp(noise(0.02, 15), 1200), 0.004)
    mix_into(s, burst, 0.0, 1.2)
    mix_into(s, wood_tock(1500, 0.04, seed=16, bright=0.6, decay=0.01), 0.0, 0.18)
    return fade(lp(s, 3000), 0.0005, 0.03)


def sfx_puck_pot_3():
    rng = random.Random(17)
    s = silence(0.3)
    mix_into(s, wood_tock(1500, 0.06, seed=18, bright=0.8, decay=0.016), 0.0, 0.6)
    thud = modal([190, 330, 520, 780], [0.8, 0.7, 0.4, 0.2], [0.07, 0.045, 0.03, 0.018], 0.2,
                 seed=19, attack=0.001)
    mix_into(thud, decay_env(lp(noise(0.05, 20), 900), 0.012), 0, 0.8)
    mix_into(s, thud, 0.015)
    # net and cloth: a soft rustle plus a handful of tiny decaying clicks
    rustle = bp(noise(0.25, 21), 1500, 0.7)
    for i in range(len(rustle)):
        t = i / SR
        rustle[i] *= (1 - math.exp(-t / 0.01)) * math.exp(-t / 0.07)
    mix_into(s, rustle, 0.035, 0.35)
    t = 0.04
    amp = 0.5
    while t < 0.26:
        g = decay_env(bp(noise(0.006, rng.randrange(1 << 30)), rng.uniform(1800, 3800), 2.0),
                      rng.uniform(0.0008, 0.0018))
        mix_into(s, g, t, 1.5 * amp * rng.uniform(0.5, 1.0))
        t += rng.uniform(0.008, 0.028)
        amp *= 0.85
    return fade(lp(fit(s, 0.3), 7000), 0.0003, 0.04)


def sfx_puck_addToPuckCounter():
    glide = lambda t: 1046.5 * (1.5 ** min(1.0, t / 0.035))
    env = lambda t: (min(1.0, t / 0.004)) * math.exp(-t / 0.06)
    s = tone(glide, 0.2, [(1, 1.0), (2, 0.25), (3, 0.08)], env)
    mix_into(s, bell(3139, 0.12, decay=0.05, partials=((1, 1.0),)), 0.03, 0.12)
    return fade(s, 0.001, 0.03)


def sfx_queen_addToPuckCounter():
    s = silence(0.3)
    mix_into(s, bell(1318.5, 0.3, decay=0.12), 0.0, 0.8)
    mix_into(s, bell(1975.5, 0.21, decay=0.14), 0.09, 0.9)
    mix_into(s, bell(3951, 0.15, decay=0.05, partials=((1, 1.0),)), 0.1, 0.1)
    return fade(fit(s, 0.3), 0.001, 0.04)


def sfx_puck_back_to_board():
    s = silence(0.3)
    slide = bp(noise(0.23, 22), 1300, 0.8)
    slide = lp(slide, 3000)
    for i in range(len(slide)):
        t = i / 0.23 / SR
        slide[i] *= math.sin(math.pi * t) ** 1.5 * (0.8 + 0.2 * math.sin(TAU * 23 * t))
    mix_into(s, slide, 0.0, 0.6)
    mix_into(s, wood_tock(1600, 0.07, seed=23, bright=0.7, decay=0.016), 0.215, 0.55)
    return fade(lp(fit(s, 0.3), 8000), 0.005, 0.03)


def sfx_clock_LOOP():
    s = silence(1.0)
    tick = modal([3600, 5200, 7100, 1800], [0.7, 0.4, 0.2, 0.5], [0.006, 0.004, 0.003, 0.01],
                 0.05, seed=24)
    tock = modal([2600, 3900, 5600, 1300], [0.7, 0.4, 0.15, 0.55], [0.007, 0.005, 0.003, 0.012],
                 0.05, seed=25)
    mix_into(tick, decay_env(hp(noise(0.004, 26), 2000), 0.0005), 0, 0.4)
    mix_into(tock, decay_env(hp(noise(0.004, 27), 1500), 0.0005), 0, 0.4)
    mix_into(s, tick, 0.012)
    mix_into(s, tock, 0.512, 0.85)
    # both clicks have died out long before the loop point, so the ends meet in silence
    return fit(lp(s, 9000), 1.0)


def sfx_striker_drag_LOOP():
    total, xf = 1.0, 0.2
    settle = int(0.005 * SR)
    n = int((total + xf) * SR) + settle + 10
    raw = noise(n / SR, 28)
    # a little pink-ish tilt: leaky integration mixed with white
    acc, tilted = 0.0, []
    for v in raw:
        acc = 0.97 * acc + v
        tilted.append(0.6 * v + 0.12 * acc)
    body = bp(tilted, 900, 0.6)
    body = lp(body, 2600)
    low = lp(bp(raw, 250, 0.7), 500)
    rng = random.Random(29)
    # periodic wobble (whole cycles per second) so the loop point does not pulse
    k1, k2 = 3, 7
    p1, p2 = rng.random() * TAU, rng.random() * TAU
    out = []
    for i in range(n):
        t = i / SR
        am = 0.82 + 0.12 * math.sin(TAU * k1 * t + p1) + 0.06 * math.sin(TAU * k2 * t + p2)
        out.append((body[i] + 0.5 * low[i]) * am)
    # skip the filters' start-up, then crossfade the ends
    return loop_crossfade(out[settle:], total, xf)


def sfx_your_turn_1():
    s = silence(0.5)
    mix_into(s, bell(784.0, 0.5, decay=0.32), 0.0, 0.7)
    mix_into(s, bell(1046.5, 0.39, decay=0.3), 0.11, 0.8)
    return fade(fit(s, 0.5), 0.001, 0.06)


def brass(freq, dur, vibrato=0.0, attack=0.02, release=0.06):
    harm = [(m, 0.78 ** (m - 1) / m ** 0.3) for m in range(1, 12)]
    f = lambda t: freq * (1.0 + vibrato * min(1.0, t / 0.25) * math.sin(TAU * 5.5 * t))
    return lp(tone(f, dur, harm, adsr(attack, max(0.0, dur - attack - release), release)), 3500)


def sfx_queen_cover_success():
    s = silence(1.2)
    notes = [523.25, 659.25, 783.99]
    for k, f in enumerate(notes):
        mix_into(s, brass(f, 0.14), 0.11 * k, 0.55)
        mix_into(s, bell(f * 2, 0.25, decay=0.12), 0.11 * k, 0.12)
    last = brass(1046.5, 0.85, vibrato=0.006, release=0.25)
    mix_into(s, last, 0.33, 0.6)
    for f in notes:
        mix_into(s, brass(f, 0.82, release=0.3, attack=0.04), 0.34, 0.2)
    mix_into(s, bell(2093, 0.8, decay=0.3), 0.33, 0.15)
    return fade(fit(s, 1.2), 0.001, 0.05)


def sfx_queen_cover_fail():
    s = silence(0.6)
    harm = [(1, 1.0), (3, 0.33), (5, 0.18), (7, 0.1), (2, 0.15)]
    n1 = tone(lambda t: 392.0, 0.24, harm, adsr(0.015, 0.17, 0.055))
    droop = lambda t: 311.13 * (2 ** (-1.2 * max(0.0, t - 0.08) / 12 / 0.28)) * (
        1 + 0.012 * math.sin(TAU * 6 * t) * min(1, t / 0.15))
    n2 = tone(droop, 0.36, harm, adsr(0.02, 0.22, 0.12))
    mix_into(s, lp(n1, 1600), 0.0)
    mix_into(s, lp(n2, 1400), 0.24)
    return fade(fit(s, 0.6), 0.002, 0.03)


def sfx_foul():
    saw = [(m, 1.0 / m) for m in range(1, 40)]
    env = adsr(0.012, 0.41, 0.07)
    a = tone(lambda t: 140.0, 0.5, saw, env)
    b = tone(lambda t: 146.5, 0.5, saw, env, phase=1.0)
    s = [x + 0.8 * y for x, y in zip(a, b)]
    s = lp(lp(s, 1300), 2200)
    return fade(s, 0.002, 0.02)


# name -> (generator, level in dB relative to the common loudness)
SOUNDS = {
    "sfx_clock_LOOP": (sfx_clock_LOOP, -4.0),
    "sfx_foul": (sfx_foul, -5.0),
    "sfx_puck_addToPuckCounter": (sfx_puck_addToPuckCounter, -2.0),
    "sfx_puck_back_to_board": (sfx_puck_back_to_board, -3.0),
    "sfx_puck_hits_edge_1": (sfx_puck_hits_edge_1, 0.0),
    "sfx_puck_hits_puck_1": (sfx_puck_hits_puck_1, 0.0),
    "sfx_puck_pot_3": (sfx_puck_pot_3, 0.0),
    "sfx_queen_addToPuckCounter": (sfx_queen_addToPuckCounter, -2.0),
    "sfx_queen_cover_fail": (sfx_queen_cover_fail, -3.0),
    "sfx_queen_cover_success": (sfx_queen_cover_success, -2.0),
    "sfx_striker_drag_LOOP": (sfx_striker_drag_LOOP, -10.0),
    "sfx_striker_hits_puck_1": (sfx_striker_hits_puck_1, 1.0),
    "sfx_your_turn_1": (sfx_your_turn_1, -3.0),
    "sfx_button": (sfx_button, -3.0),
    "sfx_button_bottomBarSwitch": (sfx_button_bottomBarSwitch, -3.0),
}


def render(name):
    gen, level = SOUNDS[name]
    return normalise(gen(), level)


def write_wav(path, sig):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, v)) * 32767)) for v in sig))


def encode_mp3(wav_path, mp3_path):
    subprocess.run(["lame", "--quiet", "--noreplaygain", "-m", "m", "-b", "96", "-q", "2",
                    wav_path, mp3_path], check=True)


def make_sound(name, mp3_path, keep_wav=None):
    sig = render(name)
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, name + ".wav")
        write_wav(wav, sig)
        encode_mp3(wav, mp3_path)
        if keep_wav:
            os.replace(wav, keep_wav)
    return len(sig) / SR
