// What every browser test shares: the development server on a free port, and Chromium started
// as this machine runs it headless (WebGL 2 through SwiftShader, none of the background
// connections a closed network refuses, no sandbox only for root, who cannot have one).
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawn } = require('child_process');

const chromiumPath = process.env.TRITILE_CHROMIUM || '/usr/lib/chromium/chromium';

// Serves `site` on 127.0.0.1 at a port the system picks; resolves with the server and its address.
function startServer(site) {
  const server = spawn(process.execPath, [path.join(__dirname, '..', '..', 'platform', 'web', 'serve.js'), site, '0'],
                       { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    server.on('exit', (code) => reject(new Error('the server stopped (' + code + ')')));
    server.stdout.on('data', (d) => {
      const m = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(d));
      if (m) resolve({ server, url: m[0] });
    });
  });
}

function chromiumFlags(headless = '--headless') {
  const flags = [headless, '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                 '--disable-component-update', '--disable-sync', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  return flags;
}

// A fresh browser profile, so no run sees what another stored.
function newProfile(prefix) { return fs.mkdtempSync(path.join(os.tmpdir(), prefix)); }

module.exports = { chromiumPath, startServer, chromiumFlags, newProfile };
