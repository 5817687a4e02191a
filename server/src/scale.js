// SPDX-License-Identifier: MIT
'use strict';
// What keeps the relay steady with many rooms and processes: pings spread over their interval,
// and new rooms spread over the processes.
const { matchMaker } = require('@colyseus/core');
const { WebSocketTransport } = require('@colyseus/ws-transport');

// Colyseus pings every client at once each interval: with a thousand clients that is a
// thousand writes in one go, and every relay behind them waits. Here each client has its slot,
// one of SLICES in the interval, and keeps it; the checks are Colyseus' own (a client that
// missed pingMaxRetries pongs is terminated).
const SLICES = 20;
const noop = () => {};
class SpreadPingTransport extends WebSocketTransport {
  autoTerminateUnresponsiveClients(pingInterval, pingMaxRetries) {
    let slice = 0;
    let nextSlot = 0;
    this.pingInterval = setInterval(() => {
      for (const client of this.wss.clients) {
        if (client.pingSlot === undefined) client.pingSlot = nextSlot++ % SLICES;
        if (client.pingSlot !== slice) continue;
        if (client.pingCount >= pingMaxRetries) {
          client.terminate();
          continue;
        }
        client.pingCount++;
        client.ping(noop);
      }
      slice = (slice + 1) % SLICES;
    }, pingInterval / SLICES);
  }
}

// Colyseus opens a room on the process listed with the fewest rooms, but the list is written
// at most once a second, so a burst of rooms would all open on one process. Here a room opens
// on any process near the fewest, chosen at random.
async function pickProcess() {
  const all = await matchMaker.stats.fetchAll();
  if (!all.length) return matchMaker.processId;
  const fewest = Math.min(...all.map((p) => p.roomCount));
  const near = all.filter((p) => p.roomCount <= fewest + Math.max(10, fewest / 10));
  return near[Math.floor(Math.random() * near.length)].processId;
}

module.exports = { SpreadPingTransport, pickProcess };
