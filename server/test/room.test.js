// SPDX-License-Identifier: MIT
'use strict';
// The room server through real processes: Redis, one or two server processes, clients over
// loopback speaking Colyseus' protocol.
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { pack } = require('@colyseus/msgpackr');
const { Client, matchmake } = require('../src/client');
const { TYPE, PROTOCOL, CODE_RE } = require('../src/messages');
const { startRedis, startServer, stop, waitFor } = require('./harness');

let redis, serverA, serverB;
before(async () => {
  redis = await startRedis();
  [serverA, serverB] = await Promise.all([startServer(redis.url, { AWAY_SECONDS: '2' }),
                                          startServer(redis.url, { AWAY_SECONDS: '2' })]);
});
after(async () => {
  await Promise.all([stop(serverA), stop(serverB)]);
  await stop(redis.proc);
});

// Rooms open on either process: a line logged by one of them.
const logged = (re) => Promise.race([waitFor(serverA, re), waitFor(serverB, re)]);
const board = () => Array.from({ length: 19 }, (_, i) => [i * 0.1 - 1, 0.5, 0]);
const shot = (room, turn) => ({ room, turn, x: 0.25, dx: 0.1, dz: -1.5, step: 812 });
const rest = (room, turn, next) => ({ room, turn, next, over: false, hash: 12345, match: [0, 0, 0, 0, 0], pieces: board() });

async function pair(hostServer = serverA, guestServer = serverA) {
  const host = new Client(hostServer.base);
  const hw = await host.open('create', 'carrom', { protocol: PROTOCOL });
  const guest = new Client(guestServer.base);
  const gw = await guest.open('joinById', hw.code, { protocol: PROTOCOL });
  await host.next('peer');
  return { host, guest, hw, gw, code: hw.code };
}

test('a match: seats, turn order, relays and the resting board', async () => {
  const { host, guest, hw, gw, code } = await pair();
  assert.match(code, CODE_RE);
  assert.doesNotMatch(code, /[01IO]/);
  assert.deepEqual([hw.seat, hw.turn, hw.shooter, hw.peer], ['host', 1, 'host', false]);
  assert.deepEqual([gw.seat, gw.peer], ['guest', true]);
  assert.notEqual(hw.key, gw.key);

  host.send(TYPE.aim, { room: code, turn: 1, x: 0.2, dx: 0, dz: -0.5, held: true });
  assert.equal((await guest.next(TYPE.aim)).dz, -0.5);
  host.send(TYPE.shot, shot(code, 1));
  assert.deepEqual(await guest.next(TYPE.shot), shot(code, 1));
  // The shot is in play until the host's board comes: no second shot, no guest board.
  guest.send(TYPE.rest, rest(code, 1, 1));
  assert.match((await guest.next('refused')).reason, /only the host/);
  host.send(TYPE.rest, rest(code, 1, 1));
  assert.equal((await guest.next(TYPE.rest)).hash, 12345);
  // Turn 2 is the guest's.
  host.send(TYPE.shot, shot(code, 2));
  assert.match((await host.next('refused')).reason, /not its turn/);
  guest.send(TYPE.timeout, { room: code, turn: 2 });
  assert.equal((await host.next(TYPE.timeout)).turn, 2);
  host.leave();
  assert.equal((await guest.next('ended')).reason, 'host left');
});

test('bad messages are refused and logged, and the match goes on', async () => {
  const { host, guest, code } = await pair();
  const other = (await pair()).code;
  const cases = [
    ['too large', () => host.sendBytes(TYPE.shot, pack({ ...shot(code, 1), pad: 'x'.repeat(400) })), /more than/],
    ['not msgpack', () => host.sendBytes(TYPE.shot, Buffer.from([0xc1, 0xc1])), /not msgpack/],
    ['not a map', () => host.send(TYPE.shot, [1, 2, 3]), /not a map/],
    ['a string for a number', () => host.send(TYPE.shot, { ...shot(code, 1), dx: '1' }), /bad or missing dx/],
    ['a pull out of range', () => host.send(TYPE.shot, { ...shot(code, 1), dz: -40 }), /bad or missing dz/],
    ['not finite', () => host.send(TYPE.shot, { ...shot(code, 1), x: NaN }), /bad or missing x/],
    ['an extra field', () => host.send(TYPE.shot, { ...shot(code, 1), extra: 1 }), /unexpected field/],
    ['a field named like an object method', () => host.send(TYPE.shot, { ...shot(code, 1), constructor: 1 }), /unexpected field/],
    ['a missing field', () => host.send(TYPE.timeout, { room: code }), /bad or missing turn/],
    ['an unknown type', () => host.sendBytes(99, pack({})), /unknown message type/],
    ['another room', () => host.send(TYPE.shot, shot(other, 1)), /for room/],
    ['a stale turn', () => host.send(TYPE.shot, shot(code, 7)), /turn 7/],
    ['out of turn', () => guest.send(TYPE.shot, shot(code, 1)), /not its turn/],
    ['a board with 18 pieces', () => host.send(TYPE.rest, { ...rest(code, 1, 1), pieces: board().slice(1) }), /pieces/],
  ];
  for (const [name, send, reason] of cases) {
    send();
    const sender = name === 'out of turn' ? guest : host;
    assert.match((await sender.next('refused')).reason, reason, name);
    await logged(new RegExp(`room ${code}: refused .*${reason.source}`));
  }
  assert.ok(await guest.none(TYPE.shot, 100), 'nothing refused was relayed');
  host.send(TYPE.shot, shot(code, 1));
  assert.equal((await guest.next(TYPE.shot)).step, 812);
});

test('a field sent twice reaches the other player once, as checked', async () => {
  const { host, guest, code } = await pair();
  const frames = [];
  guest.ws.on('message', (data) => frames.push(data));
  // dz twice: out of range first (what the game's decoder would read), in range last (what
  // the check reads).
  const good = pack(shot(code, 1));
  const bad = pack({ dz: -40 });
  const twice = Buffer.concat([Buffer.from([0xde, 0, 7]), bad.subarray(3), good.subarray(3)]);
  host.sendBytes(TYPE.shot, twice);
  assert.equal((await guest.next(TYPE.shot)).dz, -1.5);
  const relayed = frames.find((f) => f[1] === TYPE.shot);
  assert.equal(relayed.toString('latin1').split('\xa2dz').length - 1, 1, 'dz once');
});

test('a client that stops answering pings is dropped, one that answers stays', async () => {
  // A Redis of its own, so that the room opens on this process.
  const ownRedis = await startRedis();
  const server = await startServer(ownRedis.url, { AWAY_SECONDS: '2', PING_MS: '300' });
  try {
    const { host, guest } = await pair(server, server);
    guest.ws._socket.pause();  // reads nothing, so answers no ping
    assert.equal((await host.next('peer', 3000)).present, false);
    await new Promise((r) => setTimeout(r, 600));
    assert.equal(host.closed, null, 'the host answered its pings');
    host.drop();
    guest.drop();
  } finally {
    await stop(server);
    await stop(ownRedis.proc);
  }
});

test('an older protocol, a full room and a wrong seat key are refused', async () => {
  await assert.rejects(new Client(serverA.base).open('create', 'carrom', { protocol: PROTOCOL - 1 }), /older/);
  const { code } = await pair();
  await assert.rejects(new Client(serverA.base).open('joinById', code, { protocol: PROTOCOL - 1 }), /older/);
  await assert.rejects(new Client(serverA.base).open('joinById', code, { protocol: PROTOCOL }), /full/);
  await assert.rejects(new Client(serverA.base).open('joinById', code, { protocol: PROTOCOL, seat: 'ab'.repeat(16) }),
                       /unknown seat/);
  await assert.rejects(new Client(serverA.base).open('create', 'carrom', { protocol: PROTOCOL, code }), /taken/);
  await logged(/join refused: protocol 0 is older than the server's 1/);
});

test('a player who comes back takes its seat and the last resting board; one who does not ends the match', async () => {
  const { host, guest, gw, code } = await pair();
  host.send(TYPE.shot, shot(code, 1));
  await guest.next(TYPE.shot);
  host.send(TYPE.rest, rest(code, 1, 1));
  await guest.next(TYPE.rest);
  guest.drop();
  assert.equal((await host.next('peer')).present, false);
  const back = new Client(serverB.base);  // another process finds the room through Redis
  const w = await back.open('joinById', code, { protocol: PROTOCOL, seat: gw.key });
  assert.deepEqual([w.seat, w.turn, w.shooter, w.phase, w.rest.hash, w.peer], ['guest', 2, 'guest', 'aiming', 12345, true]);
  assert.equal((await host.next('peer')).present, true);
  back.send(TYPE.shot, shot(code, 2));
  assert.equal((await host.next(TYPE.shot)).turn, 2);
  back.drop();
  assert.equal((await host.next('ended', 5000)).reason, 'guest did not come back');
});

test('a room outlives its server process: Redis keeps it and the players open it elsewhere', async () => {
  const { host, guest, hw, gw, code } = await pair(serverA, serverB);
  host.send(TYPE.shot, shot(code, 1));
  await guest.next(TYPE.shot);
  host.send(TYPE.rest, rest(code, 1, 0));
  await guest.next(TYPE.rest);
  // Whichever process holds the room dies; the players come back through the other.
  const holderIsA = host.room.publicAddress.endsWith(`:${serverA.port}`);
  const [dead, alive] = holderIsA ? [serverA, serverB] : [serverB, serverA];
  dead.kill('SIGKILL');
  await Promise.all([host.next('closed'), guest.next('closed')]);
  // The guest comes first, once the dead process's claim on the code has lapsed.
  const guest2 = new Client(alive.base);
  let w;
  for (let i = 0; i < 40 && !w; ++i) {
    w = await guest2.open('create', 'carrom', { protocol: PROTOCOL, code, seat: gw.key }).catch(() => null);
    if (!w) await new Promise((r) => setTimeout(r, 250));
  }
  assert.ok(w, 'the room opened again');
  // The host asking the same process to open it at the same moment finds it open, not a second
  // room of that code.
  const twin = await new Client(alive.base).open('create', 'carrom', { protocol: PROTOCOL, code, seat: hw.key })
    .then(() => 'opened', (e) => String(e.message || e));
  assert.match(twin, /open elsewhere/);
  assert.deepEqual([w.seat, w.turn, w.shooter, w.rest.hash], ['guest', 2, 'host', 12345]);
  // The dead process starts again; the host comes back through it.
  const restarted = await startServer(redis.url, { AWAY_SECONDS: '2' });
  if (holderIsA) serverA = restarted;
  else serverB = restarted;
  const host2 = new Client(restarted.base);
  const hw2 = await host2.open('joinById', code, { protocol: PROTOCOL, seat: hw.key });
  assert.equal(hw2.seat, 'host');
  host2.send(TYPE.shot, shot(code, 2));
  assert.equal((await guest2.next(TYPE.shot)).turn, 2);
  host2.leave();
  await guest2.next('ended');
});

test('a server whose port is taken says so and ends, instead of staying half up', async () => {
  const { spawn } = require('node:child_process');
  const path = require('node:path');
  const proc = spawn(process.execPath, [path.join(__dirname, '..', 'src', 'main.js')], {
    env: { ...process.env, PORT: String(serverA.port), REDIS_URL: redis.url },
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  let out = '';
  proc.stdout.on('data', (d) => (out += d));
  const code = await new Promise((resolve) => {
    const t = setTimeout(() => proc.kill('SIGKILL'), 10000);
    proc.once('exit', (c) => (clearTimeout(t), resolve(c)));
  });
  assert.equal(code, 1);
  assert.match(out, /cannot listen on 127\.0\.0\.1:\d+: .*EADDRINUSE/);
});

test('a room created by a request whose client never connects is closed, its code free again', async () => {
  const r = await matchmake(serverA.base, 'create', 'carrom', { protocol: PROTOCOL });
  const code = r.room.roomId;
  await logged(new RegExp(`room ${code}: host never came`));
  await logged(new RegExp(`room ${code}: closed`));
});
