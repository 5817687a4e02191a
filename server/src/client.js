// SPDX-License-Identifier: MIT
'use strict';
// A small client of the room server for the tests and the load tool: Colyseus' matchmaking
// over HTTP, then its WebSocket protocol, with byte messages for the game's own types.
const WebSocket = require('ws');
const { pack, unpack } = require('@colyseus/msgpackr');

const JOIN_ROOM = 10, ERROR = 11, LEAVE_ROOM = 12, ROOM_DATA = 13, ROOM_DATA_BYTES = 17;

async function matchmake(base, method, target, options) {
  const res = await fetch(`${base}/matchmake/${method}/${target}`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', Accept: 'application/json' },
    body: JSON.stringify(options),
  });
  const body = await res.json();
  if (body.error) throw new Error(body.error);
  return body;
}

// Reads a msgpack string or number at `at` (Colyseus' message type), returns [value, next].
function readType(buf, at) {
  const b = buf[at];
  if ((b & 0xe0) === 0xa0) return [buf.toString('utf8', at + 1, at + 1 + (b & 0x1f)), at + 1 + (b & 0x1f)];
  if (b < 0x80) return [b, at + 1];
  if (b === 0xd9) return [buf.toString('utf8', at + 2, at + 2 + buf[at + 1]), at + 2 + buf[at + 1]];
  if (b === 0xcc) return [buf[at + 1], at + 2];
  if (b === 0xcd) return [buf.readUInt16BE(at + 1), at + 3];
  throw new Error(`message type 0x${b.toString(16)}`);
}

class Client {
  constructor(base) {
    this.base = base;  // http://host:port
    this.inbox = [];
    this.waiters = [];
    this.closed = null;
    this.onMessage = null;  // (type, body, receivedAtNs) for the load tool
  }

  // method: create or joinById; resolves once the room has sent its welcome.
  async open(method, target, options) {
    const r = await matchmake(this.base, method, target, options);
    this.room = r.room;
    const host = r.room.publicAddress ? `ws://${r.room.publicAddress}` : this.base.replace(/^http/, 'ws');
    this.ws = new WebSocket(`${host}/${r.room.processId}/${r.room.roomId}?sessionId=${r.sessionId}`);
    this.ws.binaryType = 'nodebuffer';
    this.ws.on('message', (data) => this.receive(data));
    this.ws.on('close', (code) => {
      this.closed = code;
      this.push({ type: 'closed', body: { code } });
    });
    this.ws.on('error', () => {});
    return this.next('welcome');
  }

  receive(buf) {
    const code = buf[0];
    if (code === JOIN_ROOM) {
      this.ws.send(Buffer.from([JOIN_ROOM]));
      return;
    }
    if (code === ERROR) {
      const [errCode, at] = readType(buf, 1);
      const [message] = readType(buf, at);
      this.push({ type: 'error', body: { code: errCode, message } });
      return;
    }
    if (code !== ROOM_DATA && code !== ROOM_DATA_BYTES) return;
    const [type, at] = readType(buf, 1);
    const body = at < buf.length ? unpack(buf.subarray(at)) : undefined;
    if (this.onMessage) this.onMessage(type, body, process.hrtime.bigint());
    else this.push({ type, body });
  }

  push(m) {
    const fatal = m.type === 'closed' || m.type === 'error';
    if (fatal) {
      this.inbox.push(m);
      for (const w of this.waiters.splice(0)) w.settle(m);
      return;
    }
    const i = this.waiters.findIndex((w) => w.type === m.type);
    if (i >= 0) this.waiters.splice(i, 1)[0].settle(m);
    else this.inbox.push(m);
  }

  // The next message of `type` (a number for relayed game messages); rejects on a close or
  // an error unless that is what was asked for.
  next(type, ms = 5000) {
    return new Promise((resolve, reject) => {
      const w = { type, settle: null };
      const t = setTimeout(() => {
        this.waiters.splice(this.waiters.indexOf(w), 1);
        reject(new Error(`no ${type} within ${ms} ms`));
      }, ms);
      w.settle = (m) => {
        clearTimeout(t);
        if (m.type === type) resolve(m.body === undefined ? {} : m.body);
        else reject(new Error(`${m.type} ${JSON.stringify(m.body)} while waiting for ${type}`));
      };
      const i = this.inbox.findIndex((m) => m.type === type);
      const bad = this.inbox.find((m) => m.type === 'closed' || m.type === 'error');
      if (i >= 0) w.settle(this.inbox.splice(i, 1)[0]);
      else if (bad) w.settle(bad);
      else this.waiters.push(w);
    });
  }

  // Nothing of `type` arrives within `ms`.
  async none(type, ms = 300) {
    await new Promise((r) => setTimeout(r, ms));
    return !this.inbox.some((m) => m.type === type);
  }

  sendBytes(type, bytes) {
    this.ws.send(Buffer.concat([Buffer.from([ROOM_DATA_BYTES, type]), bytes]));
  }
  send(type, body) {
    this.sendBytes(type, pack(body));
  }
  leave() {
    this.ws.send(Buffer.from([LEAVE_ROOM]));
  }
  drop() {
    this.ws.terminate();
  }
}

module.exports = { Client, matchmake };
