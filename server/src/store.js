// SPDX-License-Identifier: MIT
'use strict';
// The rooms' records in Redis, so that a match outlives the server process that held it: the
// seats (hashes of their keys), the turn and the last resting board. A room also holds a short
// claim on its code, renewed while it lives, so that two processes never open the same code.
const crypto = require('node:crypto');
const Redis = require('ioredis');

const RECORD_TTL_S = 3600;
const CLAIM_TTL_MS = 6000;

// A claim is renewed or released only by its owner, in one step: between a GET and a PEXPIRE
// or DEL the claim may have lapsed and been taken by another process.
const IF_OWNER = {
  renewClaim: "if redis.call('get', KEYS[1]) == ARGV[1] then return redis.call('pexpire', KEYS[1], ARGV[2]) end return 0",
  releaseClaim: "if redis.call('get', KEYS[1]) == ARGV[1] then return redis.call('del', KEYS[1]) end return 0",
};

let redis = null;
function connect(url) {
  // Commands issued together (a process's rooms renewing on the same tick) go in one write.
  redis = new Redis(url, { lazyConnect: false, maxRetriesPerRequest: 2, enableAutoPipelining: true });
  for (const [name, lua] of Object.entries(IF_OWNER)) redis.defineCommand(name, { numberOfKeys: 1, lua });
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
  await redis.renewClaim(claimKey(code), owner, CLAIM_TTL_MS);
}
async function release(code, owner) {
  await redis.releaseClaim(claimKey(code), owner);
}

module.exports = { connect, disconnect, load, save, remove, claim, renew, release, hashKey, CLAIM_TTL_MS };
