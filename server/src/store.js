// SPDX-License-Identifier: MIT
'use strict';
// The rooms' records in Redis, so that a match outlives the server process that held it: the
// seats (hashes of their keys), the turn and the last resting board. A room also holds a short
// claim on its code, renewed while it lives, so that two processes never open the same code.
const crypto = require('node:crypto');
const Redis = require('ioredis');

const RECORD_TTL_S = 3600;
const CLAIM_TTL_MS = 6000;

let redis = null;
function connect(url) {
  redis = new Redis(url, { lazyConnect: false, maxRetriesPerRequest: 2 });
  return redis;
}
function disconnect() {
  if (redis) redis.disconnect();
  redis = null;
}

const recordKey = (code) => `irorov:room:${code}`;
const claimKey = (code) => `irorov:claim:${code}`;
const hashKey = (key) => crypto.createHash('sha256').update(key).digest('hex');

async function load(code) {
  const text = await redis.get(recordKey(code));
  if (!text) return null;
  try {
    return JSON.parse(text);
  } catch {
    return null;
  }
}
async function save(code, record) {
  await redis.set(recordKey(code), JSON.stringify(record), 'EX', RECORD_TTL_S);
}
async function remove(code) {
  await redis.del(recordKey(code));
}
// True when `owner` now holds the code (fresh, or already its own).
async function claim(code, owner) {
  if ((await redis.set(claimKey(code), owner, 'PX', CLAIM_TTL_MS, 'NX')) === 'OK') return true;
  return (await redis.get(claimKey(code))) === owner;
}
async function renew(code, owner) {
  if ((await redis.get(claimKey(code))) === owner) await redis.pexpire(claimKey(code), CLAIM_TTL_MS);
}
async function release(code, owner) {
  if ((await redis.get(claimKey(code))) === owner) await redis.del(claimKey(code));
}

module.exports = { connect, disconnect, load, save, remove, claim, renew, release, hashKey, CLAIM_TTL_MS };
