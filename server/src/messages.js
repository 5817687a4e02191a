// SPDX-License-Identifier: MIT
'use strict';
// What a client may send, checked field by field before the room looks at it. A message is a
// msgpack map; anything else, any missing, extra or out-of-range field, is refused with a reason.
const { pack, unpack } = require('@colyseus/msgpackr');
const { Protocol } = require('@colyseus/core');

// Raised when a client speaks an older protocol than this server's.
const PROTOCOL = 1;

// Message types on the wire (the numbers of Colyseus' byte messages) and their names.
const TYPE = { shot: 1, aim: 2, rest: 3, timeout: 4 };
const NAME = Object.fromEntries(Object.entries(TYPE).map(([k, v]) => [v, k]));

// Room codes: six letters, none that read like a digit (no I, no O).
const CODE_ALPHABET = 'ABCDEFGHJKLMNPQRSTUVWXYZ';
const CODE_LENGTH = 6;
const CODE_RE = new RegExp(`^[${CODE_ALPHABET}]{${CODE_LENGTH}}$`);

const BOARD_HALF = 5;  // world units from the centre to the frame
const MAX_PULL = 2.5;  // a pull is clamped at 2 by the game; a little slack for rounding
const PIECES = 19;
// A piece's place in a rest message: on the board, or in a tray.
const PIECE_STATES = 2;
const MAX_BYTES = { shot: 160, aim: 160, rest: 1024, timeout: 96 };
const MAX_TURN = 100000;

const isInt = (v, lo, hi) => Number.isInteger(v) && v >= lo && v <= hi;
const isNum = (v, lim) => typeof v === 'number' && Number.isFinite(v) && Math.abs(v) <= lim;

// Each field's check; a message must have exactly these fields.
const FIELDS = {
  shot: {
    room: (v) => typeof v === 'string' && v.length <= 16,
    turn: (v) => isInt(v, 1, MAX_TURN),
    x: (v) => isNum(v, BOARD_HALF),
    dx: (v) => isNum(v, MAX_PULL),
    dz: (v) => isNum(v, MAX_PULL),
    step: (v) => isInt(v, 0, 2 ** 31 - 1),
  },
  aim: {
    room: (v) => typeof v === 'string' && v.length <= 16,
    turn: (v) => isInt(v, 1, MAX_TURN),
    x: (v) => isNum(v, BOARD_HALF),
    dx: (v) => isNum(v, MAX_PULL),
    dz: (v) => isNum(v, MAX_PULL),
    held: (v) => typeof v === 'boolean',
  },
  timeout: {
    room: (v) => typeof v === 'string' && v.length <= 16,
    turn: (v) => isInt(v, 1, MAX_TURN),
  },
  rest: {
    room: (v) => typeof v === 'string' && v.length <= 16,
    turn: (v) => isInt(v, 1, MAX_TURN),
    next: (v) => v === 0 || v === 1,
    over: (v) => typeof v === 'boolean',
    hash: (v) => isInt(v, 0, 2 ** 32 - 1),
    // The match's counters: white and black men in the trays, the queen's flags.
    match: (v) => Array.isArray(v) && v.length === 5 && v.every((n) => isInt(n, 0, 9)),
    // [x, z, state] per piece, in the scene's order.
    pieces: (v) =>
      Array.isArray(v) &&
      v.length === PIECES &&
      v.every((p) => Array.isArray(p) && p.length === 3 && isNum(p[0], BOARD_HALF + 2) &&
               isNum(p[1], BOARD_HALF + 2) && isInt(p[2], 0, PIECE_STATES - 1)),
  },
};

// Each message's checks as [field, check] pairs, made once rather than per message.
const CHECKS = Object.fromEntries(Object.entries(FIELDS).map(([name, f]) => [name, Object.entries(f)]));

// Decodes and checks one byte message. Returns {name, body} or {error}.
function parse(type, bytes) {
  const name = NAME[type];
  if (!name) return { error: `unknown message type ${JSON.stringify(type)}` };
  if (!Buffer.isBuffer(bytes) && !(bytes instanceof Uint8Array)) return { error: `${name}: not bytes` };
  if (bytes.length > MAX_BYTES[name]) return { error: `${name}: ${bytes.length} bytes, more than ${MAX_BYTES[name]}` };
  let body;
  try {
    body = unpack(bytes);
  } catch (e) {
    return { error: `${name}: not msgpack` };
  }
  if (body === null || typeof body !== 'object' || Array.isArray(body) || body instanceof Map)
    return { error: `${name}: not a map` };
  const fields = FIELDS[name];
  // Own fields only: `constructor` or `toString` are not fields of a message.
  for (const key of Object.keys(body))
    if (!Object.hasOwn(fields, key)) return { error: `${name}: unexpected field ${JSON.stringify(key.slice(0, 20))}` };
  for (const [key, ok] of CHECKS[name])
    if (!Object.hasOwn(body, key) || !ok(body[key])) return { error: `${name}: bad or missing ${key}` };
  return { name, body };
}

// The whole Colyseus message relayed for a checked one: its checked fields encoded again, so
// that the other player reads what was checked (a map with a key twice reads as its last value
// here and as its first in the game's decoder). Built once, in a buffer of its own: pack's
// result shares msgpackr's buffer with the frames Colyseus builds.
function relayFrame(type, body) {
  const bytes = pack(body);
  const frame = Buffer.allocUnsafe(2 + bytes.length);
  frame[0] = Protocol.ROOM_DATA_BYTES;
  frame[1] = type;  // a known type, so a one-byte msgpack number
  bytes.copy(frame, 2);
  return frame;
}

// The join options: {protocol, code?, seat?}.
function checkJoin(options) {
  if (!options || typeof options !== 'object') return 'no join options';
  if (!Number.isInteger(options.protocol)) return 'no protocol version';
  if (options.protocol < PROTOCOL) return `protocol ${options.protocol} is older than the server's ${PROTOCOL}`;
  if (options.protocol > PROTOCOL) return `protocol ${options.protocol} is newer than the server's ${PROTOCOL}`;
  if (options.code !== undefined && !(typeof options.code === 'string' && CODE_RE.test(options.code)))
    return 'a room code is six letters';
  if (options.seat !== undefined && !(typeof options.seat === 'string' && /^[0-9a-f]{32}$/.test(options.seat)))
    return 'bad seat key';
  return null;
}

module.exports = { PROTOCOL, TYPE, NAME, CODE_ALPHABET, CODE_LENGTH, CODE_RE, PIECES, MAX_BYTES, parse, relayFrame, checkJoin };
