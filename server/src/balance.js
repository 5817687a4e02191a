// SPDX-License-Identifier: MIT
'use strict';
// Colyseus opens a room on the process listed with the fewest rooms, but the list is written
// at most once a second, so a burst of rooms would all open on one process. Here a room opens
// on any process near the fewest, chosen at random.
// all: Colyseus' list, [{processId, roomCount}]; undefined when it is empty.
function pickProcess(all) {
  if (!all.length) return undefined;
  const fewest = Math.min(...all.map((p) => p.roomCount));
  const near = all.filter((p) => p.roomCount <= fewest + Math.max(10, fewest / 10));
  return near[Math.floor(Math.random() * near.length)].processId;
}

module.exports = { pickProcess };
