# SPDX-License-Identifier: MIT
"""Deterministic value noise and wood-grain helpers."""

import math
import random


class ValueNoise:
    def __init__(self, seed, size=256):
        rng = random.Random(seed)
        self.size = size
        self.perm = list(range(size))
        rng.shuffle(self.perm)
        self.perm += self.perm
        self.vals = [rng.random() for _ in range(size)]

    def _lattice(self, ix, iy):
        m = self.size - 1
        return self.vals[self.perm[(self.perm[ix & m] + iy) & m]]

    def __call__(self, x, y):
        ix, iy = math.floor(x), math.floor(y)
        fx, fy = x - ix, y - iy
        sx = fx * fx * (3 - 2 * fx)
        sy = fy * fy * (3 - 2 * fy)
        a = self._lattice(ix, iy)
        b = self._lattice(ix + 1, iy)
        c = self._lattice(ix, iy + 1)
        d = self._lattice(ix + 1, iy + 1)
        top = a + (b - a) * sx
        bot = c + (d - c) * sx
        return top + (bot - top) * sy

    def fbm(self, x, y, octaves=3):
        total, amp, norm = 0.0, 1.0, 0.0
        for _ in range(octaves):
            total += amp * self(x, y)
            norm += amp
            x, y, amp = x * 2.03 + 17.1, y * 2.03 + 5.3, amp * 0.5
        return total / norm


def grain(noise, u, v, rings=9.0, warp=2.5, stretch=0.08):
    """Wood grain value in 0..1 along direction u (fibres run along u).
    Low values are the dark late-wood lines."""
    w = noise.fbm(u * stretch, v * 0.6, 3)
    t = v * rings * 0.1 + warp * w
    s = 0.5 + 0.5 * math.sin(t * 2 * math.pi)
    fine = noise(u * stretch * 4 + 31.0, v * 6.0)
    return 0.75 * s ** 3 + 0.25 * fine
