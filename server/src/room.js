// SPDX-License-Identifier: MIT
'use strict';
// One online match: two seats (the host, who created the room and shoots first as player 1,
// and the guest), who may send what and when, and the last resting board for a player who
// comes back. Shots and aims are relayed once checked, encoded again from what was checked.
const crypto = require('node:crypto');
const { Room, ServerError, matchMaker, ErrorCode, Protocol } = require('@colyseus/core');
const messages = require('./messages');
const store = require('./store');
const { log } = require('./log');

// How long a seat waits for its player to come back (shorter in the tests).
const AWAY_SECONDS = Number(process.env.AWAY_SECONDS || 60);
// Aim updates come about 20 a second; faster ones are dropped unseen.
const AIM_MIN_GAP_MS = 25;
const other = (seat) => (seat === 'host' ? 'guest' : 'host');

function freshCode() {
  const bytes = crypto.randomBytes(messages.CODE_LENGTH);
  let code = '';
  for (const b of bytes) code += messages.CODE_ALPHABET[b % messages.CODE_ALPHABET.length];
  return code;
}

class CarromRoom extends Room {
  async onCreate(options) {
    const error = messages.checkJoin(options);
    if (error) throw this.refuseJoin(error);
    this.maxClients = 4;  // two seats, and room for a seat's new connection while its old one closes
    this.autoDispose = false;
    // No synchronized state, so no patches: the patch timer would run 20 times a second in
    // every room for nothing. The room's timers are Node's, cleared when it closes.
    this.setPatchRate(null);
    // This room itself, not only its process: two players coming back at once to one process
    // would otherwise each open a room of the same code there, and never meet.
    const owner = `${matchMaker.processId}:${crypto.randomBytes(8).toString('hex')}`;
    let code = options.code;
    let record = null;
    if (code) {
      record = await store.load(code);
      if (record && !(options.seat && Object.values(record.seats).includes(store.hashKey(options.seat))))
        throw this.refuseJoin(`room ${code} is taken`);
      if (!record && options.seat) throw this.refuseJoin(`room ${code} is over`);
      if (!(await store.claim(code, owner))) throw this.refuseJoin(`room ${code} is open elsewhere`);
    } else {
      for (let i = 0; i < 20 && !code; ++i) {
        const c = freshCode();
        if (!(await store.load(c)) && (await store.claim(c, owner))) code = c;
      }
      if (!code) throw this.refuseJoin('no free room code');
    }
    this.roomId = code;
    this.code = code;
    this.owner = owner;
    this.match = record || { seats: {}, turn: 1, shooter: 'host', phase: 'aiming', rest: null, shot: null };
    this.clientOf = { host: null, guest: null };
    this.awayTimer = { host: null, guest: null };
    this.lastAim = 0;
    this.after = Promise.resolve();
    this.queued = 0;  // relays waiting behind a save, in order
    this.refusals = 0;
    this.ended = false;
    this.renewTimer = setInterval(() => store.renew(code, owner).catch(() => {}), 2000);
    this.onMessage('*', (client, type, body) => this.receive(client, type, body));
    if (record) {
      log(`room ${code}: restored at turn ${record.turn}`);
      // Nobody is here yet: each seat has its minute to come back.
      for (const seat of Object.keys(record.seats)) this.startAway(seat);
    } else {
      log(`room ${code}: created`);
      // The creator's seat is only reserved yet: a room nobody comes to is closed like one
      // whose player does not come back, never left to live with its claim renewed.
      this.startAway('host', 'never came');
    }
    await this.save();
  }

  refuseJoin(reason) {
    log(`room ${this.code || '-'}: join refused: ${reason}`);
    return new ServerError(ErrorCode.APPLICATION_ERROR, reason);
  }

  // The seat a joining client takes: the one its key opens, else the first never taken.
  onAuth(client, options) {
    const error = messages.checkJoin(options);
    if (error) throw this.refuseJoin(error);
    if (this.ended) throw this.refuseJoin('the match is over');
    if (options.seat) {
      const hash = store.hashKey(options.seat);
      const seat = Object.keys(this.match.seats).find((s) => this.match.seats[s] === hash);
      if (!seat) throw this.refuseJoin('unknown seat key');
      return { seat, key: options.seat };
    }
    const seat = !this.match.seats.host ? 'host' : !this.match.seats.guest ? 'guest' : null;
    if (!seat) throw this.refuseJoin('the room is full');
    const key = crypto.randomBytes(16).toString('hex');
    this.match.seats[seat] = store.hashKey(key);
    return { seat, key };
  }

  async onJoin(client, options, auth) {
    const { seat, key } = auth;
    const old = this.clientOf[seat];
    this.clientOf[seat] = client;
    if (old) old.leave(Protocol.WS_CLOSE_CONSENTED);
    clearTimeout(this.awayTimer[seat]);
    this.awayTimer[seat] = null;
    const m = this.match;
    client.send('welcome', {
      seat,
      key,
      code: this.code,
      protocol: messages.PROTOCOL,
      turn: m.turn,
      shooter: m.shooter,
      phase: m.phase,
      rest: m.rest,
      shot: m.shot,
      peer: !!this.clientOf[other(seat)],
    });
    this.sendTo(other(seat), 'peer', { seat, present: true });
    log(`room ${this.code}: ${seat} ${old || options.seat ? 'came back' : 'joined'}`);
    await this.save();
  }

  async onLeave(client, consented) {
    const seat = client.auth && client.auth.seat;
    if (!seat || this.clientOf[seat] !== client || this.shuttingDown) return;
    this.clientOf[seat] = null;
    if (consented) {
      log(`room ${this.code}: ${seat} left`);
      await this.end(`${seat} left`);
      return;
    }
    log(`room ${this.code}: ${seat} lost its connection`);
    this.sendTo(other(seat), 'peer', { seat, present: false });
    this.startAway(seat);
  }

  startAway(seat, what = 'did not come back') {
    clearTimeout(this.awayTimer[seat]);
    this.awayTimer[seat] = setTimeout(() => {
      log(`room ${this.code}: ${seat} ${what}`);
      this.end(`${seat} ${what}`);
    }, AWAY_SECONDS * 1000);
  }

  // The clear end: both told why, the record gone, the room closed.
  async end(reason) {
    if (this.ended) return;
    this.ended = true;
    for (const seat of ['host', 'guest']) this.sendTo(seat, 'ended', { reason });
    await store.remove(this.code).catch(() => {});
    this.closeTimer = setTimeout(() => this.disconnect(), 200);
  }

  // A graceful stop of the process keeps the record: the room opens again elsewhere.
  onBeforeShutdown() {
    this.shuttingDown = true;
    this.disconnect(Protocol.WS_SERVER_DISCONNECT);
  }

  async onDispose() {
    clearInterval(this.renewTimer);
    clearTimeout(this.awayTimer.host);
    clearTimeout(this.awayTimer.guest);
    clearTimeout(this.closeTimer);
    await store.release(this.code, this.owner).catch(() => {});
    log(`room ${this.code}: closed${this.refusals ? `, ${this.refusals} messages refused` : ''}`);
  }

  sendTo(seat, type, body) {
    const c = this.clientOf[seat];
    if (c) c.send(type, body);
  }

  refuse(client, seat, what, reason) {
    ++this.refusals;
    log(`room ${this.code}: refused ${what} from ${seat}: ${reason}`);
    client.send('refused', { what, reason });
  }

  receive(client, type, bytes) {
    const seat = client.auth && client.auth.seat;
    if (!seat || this.clientOf[seat] !== client) return;
    const parsed = messages.parse(type, bytes);
    const what = parsed.name || String(type).slice(0, 20);
    if (parsed.error) return this.refuse(client, seat, what, parsed.error);
    const b = parsed.body;
    const m = this.match;
    if (b.room !== this.code) return this.refuse(client, seat, what, `for room ${JSON.stringify(b.room)}`);
    if (m.phase === 'over') return this.refuse(client, seat, what, 'the match is over');
    if (b.turn !== m.turn) return this.refuse(client, seat, what, `turn ${b.turn}, the match is at ${m.turn}`);
    if (parsed.name === 'rest') {
      if (seat !== 'host') return this.refuse(client, seat, what, 'only the host sends the resting board');
      if (m.phase !== 'moving') return this.refuse(client, seat, what, 'no shot to rest from');
      m.rest = b;
      m.shot = null;
      m.turn += 1;
      m.shooter = b.next === 0 ? 'host' : 'guest';
      m.phase = b.over ? 'over' : 'aiming';
    } else {
      if (seat !== m.shooter) return this.refuse(client, seat, what, 'not its turn');
      if (m.phase !== 'aiming') return this.refuse(client, seat, what, 'the shot is already played');
      if (parsed.name === 'aim') {
        const now = Date.now();
        if (now - this.lastAim < AIM_MIN_GAP_MS) return;
        this.lastAim = now;
      } else {
        m.phase = 'moving';
        if (parsed.name === 'shot') m.shot = b;
      }
    }
    const frame = messages.relayFrame(type, b);
    const to = other(seat);
    // An aim with nothing waiting goes at once; a shot or a board is in Redis before the other
    // player sees it, and what comes after it waits its turn.
    if (parsed.name === 'aim' && !this.queued) return this.relay(to, frame);
    ++this.queued;
    if (parsed.name !== 'aim') this.after = this.after.then(() => this.save());
    this.after = this.after.then(() => {
      --this.queued;
      this.relay(to, frame);
    });
  }

  relay(seat, frame) {
    const c = this.clientOf[seat];
    if (c) c.enqueueRaw(frame);
  }

  save() {
    return store.save(this.code, this.match).catch((e) => log(`room ${this.code}: cannot save: ${e.message}`));
  }
}

module.exports = { CarromRoom, freshCode, AWAY_SECONDS };
