// SPDX-License-Identifier: MIT
// The page's side of the room link (web_room_link.cpp): fetch for the matchmaking, the browser's
// WebSocket for the room, and one timer, for each link by its id. What happens goes back to the
// link between frames as an event, its bytes copied into the link's buffer first.
mergeInto(LibraryManager.library, {
  $irorovRoomLinks: {},

  // Events: 1 the matchmaking reply, 2 the fetch failed, 3 a message, 4 the socket closed, 5 the timer.
  $irorovRoomDeliver__deps: ['$irorovRoomLinks'],
  $irorovRoomDeliver: function (id, kind, bytes) {
    if (!irorovRoomLinks[id]) return;
    const at = Module['_irorov_room_buffer'](id, bytes.length);
    if (!at) return;
    HEAPU8.set(bytes, at);
    Module['_irorov_room_event'](id, kind);
  },

  $irorovRoomLink__deps: ['$irorovRoomLinks'],
  $irorovRoomLink: function (id) {
    return irorovRoomLinks[id] || (irorovRoomLinks[id] = { ws: null, abort: null, timer: null });
  },

  // The link's socket closed without a word back: its handlers go first.
  $irorovRoomDropSocket: function (link) {
    if (!link.ws) return;
    link.ws.onmessage = link.ws.onclose = link.ws.onerror = null;
    try {
      link.ws.close(1000);
    } catch (e) {
      // already closing
    }
    link.ws = null;
  },

  irorov_room_js_fetch__deps: ['$irorovRoomLink', '$irorovRoomDeliver'],
  irorov_room_js_fetch: function (id, url, body) {
    const link = irorovRoomLink(id);
    const abort = new AbortController();
    link.abort = abort;
    fetch(UTF8ToString(url), {
      method: 'POST',
      body: UTF8ToString(body),
      headers: { 'Content-Type': 'application/json', 'Accept': 'application/json' },
      signal: abort.signal,
    }).then((r) => r.arrayBuffer()).then((data) => {
      if (link.abort !== abort) return;
      link.abort = null;
      irorovRoomDeliver(id, 1, new Uint8Array(data));
    }, (e) => {
      if (link.abort !== abort) return;
      link.abort = null;
      irorovRoomDeliver(id, 2, new TextEncoder().encode(String(e && e.message ? e.message : e)));
    });
  },

  irorov_room_js_open__deps: ['$irorovRoomLink', '$irorovRoomDeliver', '$irorovRoomDropSocket'],
  irorov_room_js_open: function (id, url, maxBytes) {
    const link = irorovRoomLink(id);
    irorovRoomDropSocket(link);
    const closed = (why) => irorovRoomDeliver(id, 4, new TextEncoder().encode(why));
    let ws;
    try {
      ws = new WebSocket(UTF8ToString(url));
    } catch (e) {
      setTimeout(() => closed(String(e.message || e)), 0);
      return;
    }
    ws.binaryType = 'arraybuffer';
    ws.onmessage = (m) => {
      if (!(m.data instanceof ArrayBuffer)) return;
      if (m.data.byteLength > maxBytes) {
        ws.close(1009);  // too large: a drop, as on the desktop
        return;
      }
      irorovRoomDeliver(id, 3, new Uint8Array(m.data));
    };
    ws.onclose = (e) => {
      if (link.ws === ws) link.ws = null;
      closed(e.reason || 'the connection closed (' + e.code + ')');
    };
    link.ws = ws;
  },

  irorov_room_js_send__deps: ['$irorovRoomLinks'],
  irorov_room_js_send: function (id, bytes, size) {
    const link = irorovRoomLinks[id];
    // A copy: the program's memory may be shared, which a socket does not send.
    if (link && link.ws && link.ws.readyState === 1) link.ws.send(HEAPU8.slice(bytes, bytes + size));
  },

  irorov_room_js_timer__deps: ['$irorovRoomLink', '$irorovRoomDeliver'],
  irorov_room_js_timer: function (id, ms) {
    const link = irorovRoomLink(id);
    clearTimeout(link.timer);
    link.timer = ms >= 0 ? setTimeout(() => irorovRoomDeliver(id, 5, new Uint8Array(0)), ms) : null;
  },

  irorov_room_js_drop__deps: ['$irorovRoomLinks', '$irorovRoomDropSocket'],
  irorov_room_js_drop: function (id) {
    const link = irorovRoomLinks[id];
    if (!link) return;
    if (link.abort) link.abort.abort();
    link.abort = null;
    irorovRoomDropSocket(link);
  },

  irorov_room_js_close__deps: ['$irorovRoomLinks', 'irorov_room_js_drop'],
  irorov_room_js_close: function (id) {
    _irorov_room_js_drop(id);
    if (irorovRoomLinks[id]) clearTimeout(irorovRoomLinks[id].timer);
    delete irorovRoomLinks[id];
  },

  irorov_room_js_seat_read: function (name, out, capacity) {
    let record = '';
    try {
      record = localStorage.getItem(UTF8ToString(name)) || '';
    } catch (e) {
      // no storage: no seat to come back to
    }
    const bytes = new TextEncoder().encode(record);
    if (bytes.length > capacity) return 0;
    HEAPU8.set(bytes, out);
    return bytes.length;
  },

  irorov_room_js_seat_write: function (name, record) {
    try {
      if (record) localStorage.setItem(UTF8ToString(name), UTF8ToString(record));
      else localStorage.removeItem(UTF8ToString(name));
    } catch (e) {
      console.warn('online: the seat cannot be kept: ' + e);
    }
  },
});
