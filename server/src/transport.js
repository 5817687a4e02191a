// SPDX-License-Identifier: MIT
'use strict';
// The WebSocket transport, with its pings spread over their interval.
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

module.exports = { SpreadPingTransport };
