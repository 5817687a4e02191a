// SPDX-License-Identifier: MIT
'use strict';
// A room's claim on its code in Redis: only its owner renews or releases it.
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const Redis = require('ioredis');
const store = require('../src/store');
const { startRedis, stop } = require('./harness');

let redis, direct;
before(async () => {
  redis = await startRedis();
  store.connect(redis.url);
  direct = new Redis(redis.url);
});
after(async () => {
  store.disconnect();
  direct.disconnect();
  await stop(redis.proc);
});

test('a claim is renewed and released by its owner only', async () => {
  const key = 'irorov:claim:ABCDEF';
  assert.equal(await store.claim('ABCDEF', 'p1'), true);
  assert.equal(await store.claim('ABCDEF', 'p2'), false);
  // p1's claim lapsed and p2 took the code: p1's late renewal and release leave it alone.
  await direct.set(key, 'p2', 'PX', 1000);
  await store.renew('ABCDEF', 'p1');
  assert.ok((await direct.pttl(key)) <= 1000, 'not renewed for p1');
  await store.release('ABCDEF', 'p1');
  assert.equal(await direct.get(key), 'p2');
  await store.renew('ABCDEF', 'p2');
  assert.ok((await direct.pttl(key)) > 1000, 'renewed for its owner');
  await store.release('ABCDEF', 'p2');
  assert.equal(await direct.get(key), null);
});
