#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Online matches between two headless programs through real room servers on loopback: Redis
and one or two server processes started here, the programs' states compared with the same
shots played on one device. Every wait is bounded."""
import argparse
import asyncio
import json
import random
import threading
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
DATA = os.path.join(ROOT, 'tests', 'data')
BINARY = None
SPEED = '4'  # game seconds per wall second


def free_port():
    with socket.socket() as s:
        s.bind(('127.0.0.1', 0))
        return s.getsockname()[1]


def wait_until(check, seconds, what):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if check():
            return
        time.sleep(0.05)
    raise AssertionError(f'no {what} within {seconds} s')


def read(path):
    try:
        with open(path, encoding='utf-8', errors='replace') as f:
            return f.read()
    except FileNotFoundError:
        return ''


class DelayProxy:
    """A TCP relay on loopback that holds every chunk for a delay with jitter, each direction in
    order (the kernel here has no netem): what a slow mobile network does to the match."""

    def __init__(self, target_port, delay, jitter, seed=1):
        self.target, self.delay, self.jitter = target_port, delay, jitter
        self.rng = random.Random(seed)
        self.port = free_port()
        self.loop = asyncio.new_event_loop()
        started = threading.Event()
        self.thread = threading.Thread(target=self._run, args=(started,), daemon=True)
        self.thread.start()
        started.wait(10)

    def _run(self, started):
        asyncio.set_event_loop(self.loop)
        server = self.loop.run_until_complete(asyncio.start_server(self._client, '127.0.0.1', self.port))
        started.set()
        self.loop.run_forever()
        server.close()

    async def _pipe(self, reader, writer):
        queue, due = asyncio.Queue(), 0.0

        async def send():
            while True:
                at, data = await queue.get()
                if data is None:
                    break
                await asyncio.sleep(max(0.0, at - self.loop.time()))
                writer.write(data)
                await writer.drain()
            writer.close()

        sender = asyncio.ensure_future(send())
        try:
            while data := await reader.read(65536):
                due = max(due, self.loop.time() + self.delay + self.rng.uniform(-self.jitter, self.jitter))
                await queue.put((due, data))
        except ConnectionError:
            pass
        await queue.put((0, None))
        await sender

    async def _client(self, reader, writer):
        try:
            up_reader, up_writer = await asyncio.open_connection('127.0.0.1', self.target)
        except OSError:
            writer.close()
            return
        await asyncio.gather(self._pipe(reader, up_writer), self._pipe(up_reader, writer), return_exceptions=True)

    def close(self):
        self.loop.call_soon_threadsafe(self.loop.stop)
        self.thread.join(10)


class Servers:
    """Redis and the room server processes, on loopback ports of their own."""

    def __init__(self, work):
        self.work = work
        self.redis_port = free_port()
        self.redis = subprocess.Popen(['redis-server', '--port', str(self.redis_port), '--bind', '127.0.0.1',
                                       '--save', '', '--appendonly', 'no'], stdout=subprocess.DEVNULL)
        self.procs = {}

    def start(self, name, port=None, public=None):
        port = port or free_port()
        path = os.path.join(self.work, f'server-{name}.log')
        before = read(path).count('room server on')
        with open(path, 'a') as log:
            env = dict(os.environ, PORT=str(port), HOST='127.0.0.1', REDIS_URL=f'redis://127.0.0.1:{self.redis_port}')
            if public:
                env['PUBLIC_ADDRESS'] = public
            p = subprocess.Popen(['node', os.path.join(ROOT, 'server', 'src', 'main.js')], env=env, stdout=log,
                                 stderr=subprocess.STDOUT)
        p.port, p.logfile = port, path
        self.procs[name] = p
        wait_until(lambda: read(path).count('room server on') > before, 15, f'server {name}')
        return f'ws://127.0.0.1:{port}'

    def kill(self, name):
        p = self.procs[name]
        p.kill()
        p.wait(10)

    def holder(self, code):
        """The server whose log shows the room open last."""
        best, at = None, -1
        for name, p in self.procs.items():
            text = read(p.logfile)
            i = max(text.rfind(f'room {code}: created'), text.rfind(f'room {code}: restored'))
            if i > at and p.poll() is None:
                best, at = name, i
        return best

    def close(self):
        for p in self.procs.values():
            if p.poll() is None:
                p.terminate()
        for p in self.procs.values():
            try:
                p.wait(10)
            except subprocess.TimeoutExpired:
                p.kill()
        self.redis.terminate()
        self.redis.wait(10)


class Game:
    """One headless program of a match."""

    def __init__(self, work, name, args):
        self.log = os.path.join(work, f'{name}.log')
        self.states = os.path.join(work, f'{name}.states')
        self.proc = subprocess.Popen([BINARY, '--headless', '--ads', 'off', '--mute', '--log', self.log,
                                      '--shot-states', self.states, '--dump-state', self.states + '.json'] + args,
                                     env=dict(os.environ, SDL_VIDEODRIVER='dummy', SDL_AUDIODRIVER='dummy',
                                              XDG_STATE_HOME=os.path.join(work, f'state-{name.split("-")[0]}')),
                                     stderr=subprocess.PIPE, text=True)

    def logged(self, text, seconds=60):
        wait_until(lambda: text in read(self.log), seconds, f'"{text}" in {self.log}')

    def finish(self, seconds=90):
        _, err = self.proc.communicate(timeout=seconds)
        return self.proc.returncode, err

    def match_states(self):
        """Each resolution's match state, without the clock."""
        out = []
        for line in read(self.states).splitlines():
            d = json.loads(line)
            if d.get('end'):
                continue  # the run's last line: the turn under way, no resolution
            out.append((d['resolution'], json.dumps(d['state'], sort_keys=True)))
        return out


def online(role, code, server, shots, seconds=40):
    return ['--online', role, code, '--server', server, '--speed', SPEED, '--seconds', str(seconds),
            '--board', os.path.join(DATA, 'winning_board.txt'), '--input', os.path.join(DATA, shots)]


class OnlineMatchTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix='irorov-online-')
        local = Game(cls.work, 'local', ['--scene', 'Play_screen', '--mode', 'count', '--seconds', '40',
                                         '--input-turns', '--board', os.path.join(DATA, 'winning_board.txt'),
                                         '--input', os.path.join(DATA, 'online_local_shots.txt')])
        code, err = local.finish()
        assert code == 0, err
        cls.local = local.match_states()
        assert len(cls.local) == 4 and '"winner": "Player 1"' in cls.local[-1][1], cls.local

    @classmethod
    def tearDownClass(cls):
        if not os.environ.get("IROROV_KEEP"): shutil.rmtree(cls.work, ignore_errors=True)

    def setUp(self):
        self.servers = Servers(self.work)

    def tearDown(self):
        self.servers.close()

    def check_end(self, *games, resumed=()):
        for g in games:
            code, err = g.finish()
            self.assertEqual(code, 0, err)
            # The physics is the same on both: only a program started again takes the host's board.
            if g not in resumed:
                self.assertNotIn('the board differs', read(g.log))
        return [g.match_states() for g in games]

    def test_a_whole_match_ends_as_it_does_on_one_device(self):
        url = self.servers.start('a')
        host = Game(self.work, 'host-a', online('host', 'MATCHA', url, 'online_host_shots.txt'))
        host.logged('seat host', 20)
        guest = Game(self.work, 'guest-a', online('join', 'MATCHA', url, 'online_guest_shots.txt'))
        h, g = self.check_end(host, guest)
        self.assertEqual(h, self.local)
        self.assertEqual(g, self.local)
        self.assertIn('turn 2 shot received', read(host.log))
        self.assertIn('turn 1 shot received', read(guest.log))

    def test_a_guest_killed_mid_match_comes_back_and_the_match_resumes(self):
        url = self.servers.start('b')
        host = Game(self.work, 'host-b', online('host', 'MATCHB', url, 'online_host_shots.txt'))
        host.logged('seat host', 20)
        guest = Game(self.work, 'guest-b', online('join', 'MATCHB', url, 'online_guest_shots.txt'))
        guest.logged('turn 2 shot sent')
        guest.proc.kill()
        guest.proc.wait(10)
        host.logged('the other player lost the connection')
        # Started again as a person would, with the code: its seat's key is in its state folder.
        back = Game(self.work, 'guest-b2', online('join', 'MATCHB', url, 'online_guest_shots.txt'))
        h, g = self.check_end(host, back, resumed=(back,))
        self.assertIn('resuming at turn 2', read(back.log))
        self.assertEqual(h, self.local)
        self.assertIn('the other player is here', read(host.log).split('lost the connection')[-1])
        # The restarted guest took the boards from turn 2 on, and ended where the host did.
        self.assertEqual(g[-1][1], self.local[-1][1])

    def test_the_room_outlives_its_server_process_and_a_second_process_serves_a_player(self):
        url_a = self.servers.start('c1')
        url_b = self.servers.start('c2')
        # A server started again under a loaded machine can take many seconds: room for it in the run.
        host = Game(self.work, 'host-c', online('host', 'MATCHC', url_a, 'online_host_shots.txt', 120))
        host.logged('seat host', 20)
        guest = Game(self.work, 'guest-c', online('join', 'MATCHC', url_b, 'online_guest_shots.txt', 120))
        host.logged('turn 1 rests')
        holder = self.servers.holder('MATCHC')
        port = self.servers.procs[holder].port
        self.servers.kill(holder)
        host.logged('connection lost')
        guest.logged('connection lost')
        self.servers.start(holder, port)
        h, g = self.check_end(host, guest)
        self.assertEqual(h, self.local)
        self.assertEqual(g, self.local)
        logs = ''.join(read(p.logfile) for p in self.servers.procs.values())
        self.assertIn('room MATCHC: restored', logs)

    def test_a_whole_match_through_150_ms_of_delay_and_50_of_jitter_ends_the_same(self):
        port = free_port()
        proxy = DelayProxy(port, 0.150, 0.050)
        try:
            self.servers.start('d', port, public=f'127.0.0.1:{proxy.port}')
            url = f'ws://127.0.0.1:{proxy.port}'
            host = Game(self.work, 'host-d', online('host', 'MATCHD', url, 'online_host_shots.txt', 60))
            host.logged('seat host', 20)
            guest = Game(self.work, 'guest-d', online('join', 'MATCHD', url, 'online_guest_shots.txt', 60))
            h, g = self.check_end(host, guest)
        finally:
            proxy.close()
        self.assertEqual(h, self.local)
        self.assertEqual(g, self.local)


if __name__ == '__main__':
    parser = argparse.ArgumentParser()
    parser.add_argument('--binary', required=True)
    args, rest = parser.parse_known_args()
    BINARY = os.path.abspath(args.binary)
    if not os.path.isdir(os.path.join(ROOT, 'server', 'node_modules')):
        sys.exit('online tests: the room server has no packages: run ./scripts/server-packages.sh')
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
