// SPDX-License-Identifier: MIT
'use strict';
// The room server under load, on loopback: its own Redis and server processes, N rooms of two
// clients, each room's shooter sending its aim 20 times a second for S seconds. Prints the relay
// latency (one client's send to the other's receive, p50 and p99 over every aim of the probe
// rooms), the server's memory per room, and what the run cost: the CPU of each server process
// and of the tool's own processes, the tool's event-loop delay, how the rooms spread over the
// server processes and the machine's load average, so that a figure shows whether it measured
// the server or the machine. The probe rooms' clients live in this process, the others' in
// worker processes (at a lower priority: they stand for devices elsewhere). Bounded: at most
// 2,000 rooms, 120 seconds.
// With --servers N the rooms spread over N server processes sharing the Redis (each room opens on
// one of those with the fewest rooms); --cpu-prof DIR profiles the server processes.
//   node tools/load.js --rooms 1000 --seconds 20 [--probes 50] [--workers 4] [--servers 1]
const { Client } = require('../src/client');
const { PROTOCOL, TYPE } = require('../src/messages');
const { startRedis, startServer, stop } = require('../test/harness');
const { fork } = require('node:child_process');
const { monitorEventLoopDelay } = require('node:perf_hooks');
const fs = require('node:fs');
const os = require('node:os');

const option = (name) => {
  const i = process.argv.indexOf(`--${name}`);
  return i > 0 ? process.argv[i + 1] : undefined;
};
const arg = (name, def) => (option(name) === undefined ? def : Number(option(name)));
const rooms = Math.min(2000, Math.max(1, arg('rooms', 100)));
const seconds = Math.min(120, Math.max(1, arg('seconds', 10)));
const probes = Math.min(rooms, arg('probes', 50));
const workers = Math.min(16, Math.max(1, arg('workers', 4)));
const servers = Math.min(8, Math.max(1, arg('servers', 1)));
const profDir = option('cpu-prof');
const rate = 20;
const PERIOD_MS = 1000 / rate;
const WORKER_NICE = 10;

const procStatus = (pid) => fs.readFileSync(`/proc/${pid}/status`, 'utf8');
const rss = (pid) => Number(/VmRSS:\s+(\d+)/.exec(procStatus(pid))[1]) * 1024;
// User and system CPU seconds of a process so far.
const cpuSeconds = (pid) => {
  const fields = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
  return (Number(fields[11]) + Number(fields[12])) / 100;  // utime, stime in USER_HZ ticks
};
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const loadavg = () => os.loadavg().map((l) => +l.toFixed(1));

// The matchmaking requests go round the server processes, as behind a proxy.
async function openRooms(bases, n) {
  const pairs = [];
  for (let i = 0; i < n; i += 50) {
    const batch = [];
    for (let j = i; j < Math.min(n, i + 50); ++j)
      batch.push((async () => {
        const host = new Client(bases[j % bases.length]);
        const w = await host.open('create', 'carrom', { protocol: PROTOCOL });
        const guest = new Client(bases[(j + 1) % bases.length]);
        await guest.open('joinById', w.code, { protocol: PROTOCOL });
        return { host, guest, code: w.code, sent: new Map() };
      })());
    pairs.push(...(await Promise.all(batch)));
  }
  return pairs;
}

// How many of `pairs` each server process holds, by its address.
const spread = (pairs) => {
  const count = {};
  for (const p of pairs) count[p.host.room.publicAddress] = (count[p.host.room.publicAddress] || 0) + 1;
  return count;
};

// A worker: its share of the rooms, aiming from the go message until the end.
async function worker() {
  const [bases, n, secs] = process.argv.slice(3);
  const pairs = await openRooms(bases.split(','), Number(n));
  process.send({ spread: spread(pairs) });
  let received = 0;
  for (const p of pairs) p.guest.onMessage = (type) => type === TYPE.aim && ++received;
  process.on('message', () => {
    aim(pairs, Number(secs), null);
    setTimeout(() => process.send({ received }, () => process.exit(0)), Number(secs) * 1000 + 300);
  });
}

// Every room aims once a period, room i at its own fixed phase of the period. One clock walks
// the rooms in phase order, so a late tick sends what was due and the rooms keep their phases
// (a timer per room would run late ones together and keep them together: bursts that real
// devices, each on its own clock, do not make).
function aim(pairs, secs, onSent) {
  let seq = 0;
  const start = performance.now();
  const end = start + secs * 1000;
  let cycle = 0;
  let next = 0;
  const tick = setInterval(() => {
    const now = performance.now();
    if (now > end) return clearInterval(tick);
    for (;;) {
      const due = start + cycle * PERIOD_MS + ((next + 0.5) * PERIOD_MS) / pairs.length;
      if (due > now) break;
      const p = pairs[next];
      const x = ((seq++ % 9000) / 1000) - 4.5;  // the aim's x doubles as its number
      if (onSent) onSent(p, x);
      p.host.send(TYPE.aim, { room: p.code, turn: 1, x, dx: 0, dz: -1, held: true });
      if (++next === pairs.length) {
        next = 0;
        ++cycle;
      }
    }
  }, 1);
}

async function main() {
  const redis = await startRedis();
  const all = [];
  const nodeArgs = profDir ? ['--cpu-prof', '--cpu-prof-dir', profDir] : [];
  for (let i = 0; i < servers; ++i) all.push(await startServer(redis.url, { AWAY_SECONDS: '5' }, nodeArgs));
  const bases = all.map((s) => s.base);
  const memory = () => all.reduce((sum, s) => sum + rss(s.pid), 0);
  const children = [];
  const forked = [];
  try {
    await sleep(500);
    const before = memory();
    const background = rooms - probes;
    for (let w = 0; w < workers && background > 0; ++w) {
      const n = Math.floor(background / workers) + (w < background % workers ? 1 : 0);
      if (!n) continue;
      const c = fork(__filename, ['--worker', bases.join(','), String(n), String(seconds)]);
      // The workers' clients stand for devices elsewhere: they give way to the servers and to
      // the probes for the CPU, and the relayed rate below shows whether they kept up.
      os.setPriority(c.pid, WORKER_NICE);
      forked.push(c);
      children.push(new Promise((resolve) => c.once('message', (m) => resolve(m.spread))));
    }
    const pairs = await openRooms(bases, probes);
    const roomsPer = spread(pairs);
    for (const s of await Promise.all(children))
      for (const [k, v] of Object.entries(s)) roomsPer[k] = (roomsPer[k] || 0) + v;
    await sleep(1000);
    const after = memory();
    const latencies = [];
    pairs.forEach((p) => {
      p.guest.onMessage = (type, body, at) => {
        if (type !== TYPE.aim) return;
        const t0 = p.sent.get(body.x);
        if (t0 !== undefined) latencies.push(Number(at - t0) / 1e6);
      };
    });
    const loadBefore = loadavg();
    const cpu0 = all.map((s) => cpuSeconds(s.pid));
    const tool0 = [process.pid, ...forked.map((c) => c.pid)].map(cpuSeconds);
    const t0 = performance.now();
    const lag = monitorEventLoopDelay({ resolution: 1 });
    lag.enable();
    const counted = forked.map((c) => new Promise((resolve) => c.once('message', (m) => resolve(m.received))));
    for (const c of forked) c.send('go');
    aim(pairs, seconds, (p, x) => {
      p.sent.set(x, process.hrtime.bigint());
      if (p.sent.size > 200) p.sent.delete(p.sent.keys().next().value);
    });
    await sleep(seconds * 1000);
    const wall = (performance.now() - t0) / 1000;
    const pct = (a, b) => Math.round((100 * (b - a)) / wall);
    const serverCpu = all.map((s, i) => pct(cpu0[i], cpuSeconds(s.pid)));
    const toolCpu = [process.pid, ...forked.map((c) => c.pid)].map((pid, i) => pct(tool0[i], cpuSeconds(pid)));
    lag.disable();
    await sleep(500);
    const relayed = latencies.length + (await Promise.all(counted)).reduce((a, b) => a + b, 0);
    latencies.sort((a, b) => a - b);
    const q = (f) => latencies[Math.min(latencies.length - 1, Math.floor(f * latencies.length))];
    console.log(JSON.stringify({
      rooms, seconds, probes, samples: latencies.length, relayedPerSecond: Math.round(relayed / seconds),
      p50ms: +q(0.5).toFixed(3), p99ms: +q(0.99).toFixed(3), maxms: +latencies[latencies.length - 1].toFixed(3),
      serverBytesPerRoom: Math.round((after - before) / rooms), servers, serverRssMB: +(memory() / 1048576).toFixed(1),
      roomsPerServer: all.map((s) => roomsPer[`127.0.0.1:${s.port}`] || 0),
      serverCpuPct: serverCpu, toolCpuPct: toolCpu, toolLoopLateP99ms: +(lag.percentile(99) / 1e6 - 1).toFixed(1),
      loadavg: [loadBefore[0], loadavg()[0]], cores: os.cpus().length,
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
