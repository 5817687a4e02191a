// SPDX-License-Identifier: MIT
'use strict';
// Colyseus opens a room on the process listed with the fewest rooms, but the list is written
// about once a second, so a burst of rooms would all open on the one that looked emptiest.
// Here a room opens on any process not well above the average, chosen at random: a burst
// spreads over all but the fullest, and a process well below the others (one just started)
// takes the new rooms until it has caught up.
// all: Colyseus' list, [{processId, roomCount}]; undefined when it is empty.
function pickProcess(all) {
  if (!all.length) return undefined;
  const mean = all.reduce((sum, p) => sum + p.roomCount, 0) / all.length;
  const near = all.filter((p) => p.roomCount <= mean + Math.max(50, mean / 4));
  return near[Math.floor(Math.random() * near.length)].processId;
}

module.exports = { pickProcess };
