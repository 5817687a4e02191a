// SPDX-License-Identifier: MIT
'use strict';
// The room server under load, on loopback: its own Redis and server process, N rooms of two
// clients, each room's shooter sending its aim 20 times a second for S seconds. Prints the relay
// latency (one client's send to the other's receive, p50 and p99 over every aim of the probe
// rooms) and the server's memory per room. The probe rooms' clients live in this process, the
// others' in worker processes, so that the load's own clients do not stand in the measurement.
// Bounded: at most 2,000 rooms, 120 seconds.
// With --servers N the rooms spread over N server processes sharing the Redis (Colyseus opens
// each room on the process with the fewest).
//   node tools/load.js --rooms 1000 --seconds 20 [--probes 50] [--workers 4] [--servers 1]
const { Client } = require('../src/client');
const { PROTOCOL, TYPE } = require('../src/messages');
const { startRedis, startServer, stop } = require('../test/harness');
const { fork } = require('node:child_process');
const fs = require('node:fs');

const arg = (name, def) => {
  const i = process.argv.indexOf(`--${name}`);
  return i > 0 ? Number(process.argv[i + 1]) : def;
};
const rooms = Math.min(2000, Math.max(1, arg('rooms', 100)));
const seconds = Math.min(120, Math.max(1, arg('seconds', 10)));
const probes = Math.min(rooms, arg('probes', 50));
const workers = Math.min(16, Math.max(1, arg('workers', 4)));
const servers = Math.min(8, Math.max(1, arg('servers', 1)));
const rate = 20;

const rss = (pid) => Number(/VmRSS:\s+(\d+)/.exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8'))[1]) * 1024;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function openRooms(base, n) {
  const pairs = [];
  for (let i = 0; i < n; i += 50) {
    const batch = [];
    for (let j = i; j < Math.min(n, i + 50); ++j)
      batch.push((async () => {
        const host = new Client(base);
        const w = await host.open('create', 'carrom', { protocol: PROTOCOL });
        const guest = new Client(base);
        await guest.open('joinById', w.code, { protocol: PROTOCOL });
        return { host, guest, code: w.code, sent: new Map() };
      })());
    pairs.push(...(await Promise.all(batch)));
  }
  return pairs;
}

// A worker: its share of the rooms, aiming from the go message until the end.
async function worker() {
  const [base, n, secs] = process.argv.slice(3);
  const pairs = await openRooms(base, Number(n));
  process.send('open');
  process.on('message', () => {
    aim(pairs, Number(secs), null);
    setTimeout(() => process.exit(0), Number(secs) * 1000 + 1000);
  });
}

function aim(pairs, secs, onSent) {
  let seq = 0;
  const end = Date.now() + secs * 1000;
  pairs.forEach((p, i) => setTimeout(() => {
    const tick = setInterval(() => {
      if (Date.now() > end) return clearInterval(tick);
      const x = ((seq++ % 9000) / 1000) - 4.5;  // the aim's x doubles as its number
      if (onSent) onSent(p, x);
      p.host.send(TYPE.aim, { room: p.code, turn: 1, x, dx: 0, dz: -1, held: true });
    }, 1000 / rate);
  }, (i * 50) / pairs.length));
}

async function main() {
  const redis = await startRedis();
  const all = [];
  for (let i = 0; i < servers; ++i) all.push(await startServer(redis.url, { AWAY_SECONDS: '5' }));
  const server = all[0];
  const memory = () => all.reduce((sum, s) => sum + rss(s.pid), 0);
  const children = [];
  try {
    await sleep(500);
    const before = memory();
    const background = rooms - probes;
    for (let w = 0; w < workers && background > 0; ++w) {
      const n = Math.floor(background / workers) + (w < background % workers ? 1 : 0);
      if (!n) continue;
      const c = fork(__filename, ['--worker', server.base, String(n), String(seconds)]);
      children.push(new Promise((resolve) => c.once('message', () => resolve(c))));
    }
    const pairs = await openRooms(server.base, probes);
    const started = await Promise.all(children);
    await sleep(1000);
    const after = memory();
    const latencies = [];
    pairs.forEach((p, i) => {
      p.guest.onMessage = (type, body, at) => {
        if (type !== TYPE.aim || i >= probes) return;
        const t0 = p.sent.get(body.x);
        if (t0 !== undefined) latencies.push(Number(at - t0) / 1e6);
      };
    });
    // Each room's shooter aims 20 times a second, the rooms spread over the 50 ms.
    for (const c of started) c.send('go');
    aim(pairs, seconds, (p, x) => {
      p.sent.set(x, process.hrtime.bigint());
      if (p.sent.size > 200) p.sent.delete(p.sent.keys().next().value);
    });
    await sleep(seconds * 1000 + 500);
    latencies.sort((a, b) => a - b);
    const q = (f) => latencies[Math.min(latencies.length - 1, Math.floor(f * latencies.length))];
    console.log(JSON.stringify({
      rooms, seconds, probes, samples: latencies.length,
      p50ms: +q(0.5).toFixed(3), p99ms: +q(0.99).toFixed(3), maxms: +latencies[latencies.length - 1].toFixed(3),
      serverBytesPerRoom: Math.round((after - before) / rooms), servers, serverRssMB: +(memory() / 1048576).toFixed(1),
    }));
    for (const p of pairs) {
      p.host.drop();
      p.guest.drop();
    }
  } finally {
    for (const s of all) await stop(s);
    await stop(redis.proc);
  }
}

(process.argv[2] === '--worker' ? worker() : main()).catch((e) => {
  console.error(e);
  process.exit(1);
});
