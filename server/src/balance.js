// SPDX-License-Identifier: MIT
'use strict';
// Colyseus opens a room on the process listed with the fewest rooms, but the list is written
// about once a second, so a burst of rooms would all open on the one that looked emptiest. Here
// a room opens on any process within a quarter of the fewest, chosen at random: a burst spreads
// evenly, and a process well below the others (one just started) fills up first.
// all: Colyseus' list, [{processId, roomCount}]; undefined when it is empty.
function pickProcess(all) {
  if (!all.length) return undefined;
  const fewest = Math.min(...all.map((p) => p.roomCount));
  const near = all.filter((p) => p.roomCount <= fewest * 1.25 + 10);
  return near[Math.floor(Math.random() * near.length)].processId;
}

module.exports = { pickProcess };
