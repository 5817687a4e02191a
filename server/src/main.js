// SPDX-License-Identifier: MIT
'use strict';
// The room server: Colyseus over WebSocket, rooms listed in Redis (the driver) and processes
// talking through Redis (the presence), so that any process finds any room.
//   PORT (2567), HOST (127.0.0.1), REDIS_URL (redis://127.0.0.1:6379),
//   PUBLIC_ADDRESS: host:port[/path] clients reach this process at (HOST:PORT); a room's seats
//   are reserved by any process, and the client then connects to the room's own process.
//   PING_MS (3000): how often each client is pinged; one that misses two pongs is dropped.
const http = require('node:http');
const { Server, matchMaker } = require('@colyseus/core');
const { RedisPresence } = require('@colyseus/redis-presence');
const { RedisDriver } = require('@colyseus/redis-driver');
const { CarromRoom } = require('./room');
const { SpreadPingTransport } = require('./transport');
const { pickProcess } = require('./balance');
const store = require('./store');
const { log } = require('./log');

const port = Number(process.env.PORT || 2567);
const host = process.env.HOST || '127.0.0.1';
const redisUrl = process.env.REDIS_URL || 'redis://127.0.0.1:6379';
const pingInterval = Number(process.env.PING_MS || 3000);

store.connect(redisUrl);
const server = new Server({
  greet: false,
  transport: new SpreadPingTransport({ server: http.createServer(), maxPayload: 4096, pingInterval }),
  presence: new RedisPresence(redisUrl),
  driver: new RedisDriver(redisUrl),
  selectProcessIdToCreateRoom: async () => pickProcess(await matchMaker.stats.fetchAll()) || matchMaker.processId,
  publicAddress: process.env.PUBLIC_ADDRESS || `${host}:${port}`,
});
server.define('carrom', CarromRoom);
server.onShutdown(() => store.disconnect());
server.listen(port, host).then(
  () => log(`irorov room server on ws://${host}:${port}`),
  // A port already taken: gone again, and out of Redis' list of processes, not left half there.
  async (e) => {
    log(`irorov room server cannot listen on ${host}:${port}: ${e.message}`);
    await server.gracefullyShutdown(false).catch(() => {});
    process.exit(1);
  },
);
