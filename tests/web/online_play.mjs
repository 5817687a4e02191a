// SPDX-License-Identifier: MIT
// Online play in the page: Redis and a room server started here on loopback, the page in
// Chromium opening a room from Play Online, a headless desktop program joining it with the code
// the page shows. The page is reloaded mid-match and takes its seat back, the room server is
// restarted; both end where the same shots end on one device. Then the page joins a desktop's
// room by its code. Every wait is bounded.
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';

const here = path.dirname(new URL(import.meta.url).pathname);
const root = path.join(here, '..', '..');
const data = path.join(root, 'tests', 'data');
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.once('error', reject);
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

async function waitFor(fn, seconds, what) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const v = await fn();
    if (v) return v;
    if (Date.now() > deadline) throw new Error(`timed out after ${seconds} s waiting for ${what}`);
    await sleep(100);
  }
}
const read = (file) => (fs.existsSync(file) ? fs.readFileSync(file, 'utf8') : '');

// Redis and one room server process, on loopback ports of their own; the server can be killed
// and started again on its port (Redis keeps the rooms).
async function startRoomServer(work) {
  const redisPort = await freePort();
  const port = await freePort();
  const redis = spawn('redis-server', ['--port', String(redisPort), '--bind', '127.0.0.1', '--save', '',
                                       '--appendonly', 'no'], { stdio: 'ignore' });
  const logFile = path.join(work, 'room-server.log');
  fs.writeFileSync(logFile, '');
  let server = null;
  const start = async () => {
    const before = read(logFile).split('room server on').length;
    const log = fs.openSync(logFile, 'a');
    server = spawn('node', [path.join(root, 'server', 'src', 'main.js')], {
      env: { ...process.env, PORT: String(port), HOST: '127.0.0.1', REDIS_URL: `redis://127.0.0.1:${redisPort}` },
      stdio: ['ignore', log, log],
    });
    fs.closeSync(log);
    await waitFor(() => read(logFile).split('room server on').length > before, 15, 'the room server');
  };
  const stop = () => {
    if (server) server.kill('SIGKILL');
    redis.kill();
  };
  const restart = async () => {
    const gone = new Promise((r) => server.once('exit', r));
    server.kill('SIGKILL');
    await gone;
    await start();
  };
  try {
    await start();
  } catch (e) {
    stop();
    throw e;
  }
  return { url: `ws://127.0.0.1:${port}`, logFile, stop, restart };
}

// Each resolution's match state, as --shot-states writes it (the run's last line left out).
function matchStates(text) {
  return text.split('\n').filter((l) => l.trim()).map((l) => JSON.parse(l)).filter((d) => !d.end)
    .map((d) => JSON.stringify([d.resolution, d.state]));
}

// The same shots on one device: the reference both devices must end at.
function localStates(desktop, work) {
  const states = path.join(work, 'local.states');
  execFileSync(desktop, ['--headless', '--ads', 'off', '--mute', '--scene', 'Play_screen', '--mode', 'count',
                         '--seconds', '40', '--input-turns', '--board', path.join(data, 'winning_board.txt'),
                         '--input', path.join(data, 'online_local_shots.txt'), '--shot-states', states],
               { env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy', XDG_STATE_HOME: work } });
  return matchStates(read(states));
}

// The host's script from its n-th shot on, its times as if those were its first turns.
function shotsFrom(script, n) {
  const lines = script.split('\n').filter((l) => l.trim() && !l.startsWith('#'));
  const shots = [];
  for (const l of lines) {
    if (l.split(' ')[1] === 'press') shots.push([]);
    shots[shots.length - 1].push(l);
  }
  const kept = shots.slice(n);
  const offset = kept.length ? Number(kept[0][0].split(' ')[0]) - 1 : 0;
  return kept.flat().map((l) => {
    const [t, ...rest] = l.split(' ');
    return [(Number(t) - offset).toFixed(3), ...rest].join(' ');
  }).join('\n') + '\n';
}

export async function onlinePlay({ context, url, desktop, work, check, shot, sceneShown, tapWidget, figures }) {
  const started = Date.now();
  const reference = localStates(desktop, work);
  check(reference.length === 4 && JSON.parse(reference[3])[1].winner === 'Player 1',
        'the online match\'s shots end on one device with Player 1\'s win');
  const room = await startRoomServer(work);
  let guest = null, host = null;
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  try {
    const hostShots = read(path.join(data, 'online_host_shots.txt'));
    const pageLog = () => page.evaluate(() => {
      Module._irorov_flush();
      return { log: FS.readFile('/tmp/online.log', { encoding: 'utf8' }),
               states: FS.readFile('/tmp/states.txt', { encoding: 'utf8' }) };
    }).catch(() => ({ log: '', states: '' }));
    const text = (name) => page.evaluate((n) => Module.ccall('irorov_widget_text', 'string', ['string'], [n]), name)
      .catch(() => '');
    // The page from the address, with the host's shots, to Play Online.
    const open = async (script) => {
      const args = '--ads off --mute --input-turns --log /tmp/online.log --shot-states /tmp/states.txt';
      const q = new URLSearchParams({ server: room.url, board: read(path.join(data, 'winning_board.txt')),
                                      script, args });
      await page.goto(`${url}?${q}`);
      await sceneShown(page, 'home_screen', 60);
      await page.waitForTimeout(600);  // the buttons slide in
      await tapWidget(page, 'PlayOnline');
      await sceneShown(page, 'online_screen', 10);
      await page.waitForTimeout(500);
    };

    // A code that names no room: the page's join is refused and says so.
    await open(hostShots);
    for (const c of 'ZYXWVU') {
      await tapWidget(page, `Key ${c}`);
      await page.waitForTimeout(150);
    }
    await waitFor(async () => (await text('Code')) === 'Z Y X W V U', 10, 'the code typed');
    await tapWidget(page, 'Join');
    const refused = await waitFor(async () => {
      const t = await text('Status');
      return t && !t.startsWith('Joining') && t;
    }, 15, 'the refusal in the page');
    check(refused.includes('not found'), `joining a room that is not there says so ("${refused}")`);

    // Create room: the page shows the room's code.
    await tapWidget(page, 'CreateRoom');
    await waitFor(async () => (await text('Status')) === 'Give your friend the code above', 20, 'the room');
    const opened = (await text('Code')).replace(/ /g, '');
    await shot(page, 'online_room');
    check(/^[A-HJ-NP-Z]{6}$/.test(opened), `the page opens room ${opened} and shows its code`);

    // The desktop joins with the page's code, as the friend would.
    const guestStates = path.join(work, 'guest.states');
    const guestLog = path.join(work, 'guest.log');
    guest = spawn(desktop, ['--headless', '--ads', 'off', '--mute', '--log', guestLog, '--shot-states', guestStates,
                            '--online', 'join', opened, '--server', room.url, '--speed', '4', '--seconds', '400',
                            '--board', path.join(data, 'winning_board.txt'),
                            '--input', path.join(data, 'online_guest_shots.txt')],
                  { env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy',
                           XDG_STATE_HOME: path.join(work, 'guest-state') }, stdio: 'ignore' });
    await sceneShown(page, 'Play_screen', 20);
    check(true, 'the match starts in the page when the desktop joins');

    // Turn 1 rests: the page goes away (a reload) and comes back through Create room.
    await waitFor(async () => matchStates((await pageLog()).states).length >= 1, 30, 'turn 1 in the page');
    await shot(page, 'online_match');
    const before = matchStates((await pageLog()).states);
    await open(shotsFrom(hostShots, 1));
    await tapWidget(page, 'CreateRoom');
    await waitFor(async () => (await pageLog()).log.includes('resuming at turn'), 20, 'the page resuming');
    check(true, 'a reloaded page takes its seat back through Create room');
    await waitFor(() => read(guestLog).split('lost the connection').slice(1).join('').includes('the other player is here'),
                  20, 'the desktop seeing the page back');

    // The room server dies and starts again: the page comes back to the room Redis kept.
    await room.restart();
    await waitFor(async () => (await pageLog()).log.includes('connection lost, coming back'), 20, 'the page\'s drop');
    await waitFor(() => read(room.logFile).includes(`room ${opened}: restored`), 30, 'the room restored');
    check(true, 'the page comes back to its room after the room server starts again');

    // To the end: the page's states from both visits, and the desktop's, as on one device.
    await waitFor(async () => before.length + matchStates((await pageLog()).states).length >= 4 &&
                              matchStates(read(guestStates)).length >= 4, 60, 'the match\'s end');
    await page.waitForTimeout(500);
    await shot(page, 'online_end');
    const pageStates = before.concat(matchStates((await pageLog()).states)).map((s, i) =>
      s.replace(/^\[\d+,/, `[${i + 1},`));  // the second visit counts from 1 again
    const desktopStates = matchStates(read(guestStates));
    check(JSON.stringify(desktopStates) === JSON.stringify(reference),
          'the desktop ends where the same shots end on one device');
    check(JSON.stringify(pageStates.slice(-1)) === JSON.stringify(reference.slice(-1)),
          'the page ends there too');
    guest.kill();

    // The other way round: the desktop opens a room, the page types its code on the keypad and joins.
    const code = 'JQNWRK';
    const hostLog = path.join(work, 'host.log');
    host = spawn(desktop, ['--headless', '--ads', 'off', '--mute', '--log', hostLog, '--online', 'host', code,
                           '--server', room.url, '--speed', '4', '--seconds', '200',
                           '--board', path.join(data, 'winning_board.txt'),
                           '--input', path.join(data, 'online_host_shots.txt')],
                 { env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy',
                          XDG_STATE_HOME: path.join(work, 'host-state') }, stdio: 'ignore' });
    await waitFor(() => read(hostLog).includes('seat host'), 20, 'the desktop\'s room');
    await open(read(path.join(data, 'online_guest_shots.txt')));
    for (const c of code) {
      await tapWidget(page, `Key ${c}`);
      await page.waitForTimeout(150);
    }
    await tapWidget(page, 'Join');
    await sceneShown(page, 'Play_screen', 20);
    await waitFor(async () => (await pageLog()).log.includes('turn 1 shot received'), 30, 'the desktop\'s shot');
    check((await pageLog()).log.includes(`online: room ${code}, seat guest`),
          'the page joins a desktop\'s room by its code and plays the other side');
    check(errors.length === 0, `no page errors online${errors.length ? ': ' + errors.join('; ') : ''}`);
  } finally {
    if (guest) guest.kill();
    if (host) host.kill();
    await page.close();
    room.stop();
    figures.onlineSeconds = Math.round((Date.now() - started) / 100) / 10;
  }
}
