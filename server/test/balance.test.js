// SPDX-License-Identifier: MIT
'use strict';
// Where a new room opens, from the process list Colyseus keeps in Redis (written at most once a
// second, so a burst of rooms sees the same counts).
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { pickProcess } = require('../src/balance');

test('a burst of rooms spreads over the processes not well above the average', () => {
  const cases = [
    { counts: { a: 250, b: 250, c: 252, d: 249 }, expect: ['a', 'b', 'c', 'd'] },
    { counts: { a: 0, b: 3, c: 400 }, expect: ['a', 'b'] },
    { counts: { a: 1000, b: 2000 }, expect: ['a'] },
  ];
  for (const { counts, expect } of cases) {
    const all = Object.entries(counts).map(([processId, roomCount]) => ({ processId, roomCount, ccu: 0 }));
    const picked = {};
    for (let i = 0; i < 400; ++i) {
      const p = pickProcess(all);
      picked[p] = (picked[p] || 0) + 1;
    }
    assert.deepEqual(Object.keys(picked).sort(), expect, JSON.stringify(counts));
    for (const p of expect) assert.ok(picked[p] > 400 / expect.length / 2, `${p} picked ${picked[p]} times`);
  }
});
