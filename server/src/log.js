// SPDX-License-Identifier: MIT
'use strict';
// The server's log: one plain line each, on standard output.
function log(line) {
  process.stdout.write(`${new Date().toISOString()} ${line}\n`);
}
module.exports = { log };
