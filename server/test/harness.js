// SPDX-License-Identifier: MIT
'use strict';
// Starts what a test needs on loopback: its own Redis and server processes, ended with it.
const { spawn } = require('node:child_process');
const path = require('node:path');
const net = require('node:net');

const MAIN = path.join(__dirname, '..', 'src', 'main.js');
// As scripts/server.sh starts the server: a larger young generation, for shorter pauses.
const NODE_FLAGS = ['--max-semi-space-size=64'];

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
    s.on('error', reject);
  });
}

// Resolves once `pattern` shows in the process's output (within `ms`).
function waitFor(proc, pattern, ms = 10000) {
  return new Promise((resolve, reject) => {
    const t = setTimeout(() => reject(new Error(`no ${pattern} within ${ms} ms:\n${proc.output}`)), ms);
    const check = () => {
      if (pattern.test(proc.output)) {
        clearTimeout(t);
        proc.stdout.off('data', check);
        resolve();
      }
    };
    proc.stdout.on('data', check);
    check();
  });
}

function start(cmd, args, env) {
  const proc = spawn(cmd, args, { env: { ...process.env, ...env }, stdio: ['ignore', 'pipe', 'pipe'] });
  proc.output = '';
  proc.stdout.on('data', (d) => (proc.output += d));
  proc.stderr.on('data', (d) => (proc.output += d));
  return proc;
}

async function startRedis() {
  const port = await freePort();
  const proc = start('redis-server', ['--port', String(port), '--bind', '127.0.0.1', '--save', '', '--appendonly', 'no']);
  await waitFor(proc, /Ready to accept connections/);
  return { proc, url: `redis://127.0.0.1:${port}` };
}

// nodeArgs: options for node itself (the load tool's --cpu-prof).
async function startServer(redisUrl, env = {}, nodeArgs = []) {
  const port = await freePort();
  const proc = start(process.execPath, [...NODE_FLAGS, ...nodeArgs, MAIN], { PORT: String(port), REDIS_URL: redisUrl, ...env });
  await waitFor(proc, /room server on/);
  proc.base = `http://127.0.0.1:${port}`;
  proc.port = port;
  return proc;
}

function stop(proc, signal = 'SIGTERM') {
  if (!proc || proc.exitCode !== null || proc.signalCode) return Promise.resolve();
  return new Promise((resolve) => {
    const t = setTimeout(() => proc.kill('SIGKILL'), 5000);
    proc.once('exit', () => {
      clearTimeout(t);
      resolve();
    });
    proc.kill(signal);
  });
}

module.exports = { startRedis, startServer, stop, waitFor, freePort };
