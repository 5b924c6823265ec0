// Lays out the page from a build: the game's three files under names that change with their
// content (tritile.<hash>.js ...), the page and the service worker told those names, the web
// app manifest and its icons, the licences, and a compressed copy of each file beside it.
//   node make-site.js BUILD_DIR STEM SITE_DIR ICON_DIR LICENCE_DIR
// STEM: the build's output name (tritile, or the test page's).
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');

const [build, stem, site, icons, licences] = process.argv.slice(2);
if (!licences) {
  console.error('make-site: BUILD_DIR STEM SITE_DIR ICON_DIR LICENCE_DIR');
  process.exit(2);
}
const here = __dirname;
const digest = (data) => crypto.createHash('sha256').update(data).digest('hex');

fs.rmSync(site, { recursive: true, force: true });
fs.mkdirSync(path.join(site, 'licenses'), { recursive: true });

// The game, content-named. Its script asks for "<stem>.wasm" and "<stem>.data" by those names;
// the page's locateFile answers with these.
const files = {};
const cached = [];
for (const ext of ['js', 'wasm', 'data']) {
  const data = fs.readFileSync(path.join(build, stem + '.' + ext));
  const name = 'tritile.' + digest(data).slice(0, 16) + '.' + ext;
  fs.writeFileSync(path.join(site, name), data);
  files[ext === 'js' ? 'script' : stem + '.' + ext] = name;
  cached.push(name);
}

for (const [from, to] of [['icon-192.png', 'icon-192.png'], ['icon-512.png', 'icon-512.png'],
                          ['icon-maskable-512.png', 'icon-maskable-512.png']])
  fs.copyFileSync(path.join(icons, from), path.join(site, to));
for (const name of fs.readdirSync(licences)) fs.copyFileSync(path.join(licences, name), path.join(site, 'licenses', name));
fs.copyFileSync(path.join(here, 'manifest.webmanifest'), path.join(site, 'manifest.webmanifest'));

const page = fs.readFileSync(path.join(here, 'index.html'), 'utf8').replace('/*FILES*/{}', JSON.stringify(files));
fs.writeFileSync(path.join(site, 'index.html'), page);

// What the service worker keeps; its build name changes with any of them.
const kept = ['./', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png', 'icon-maskable-512.png', ...cached];
const build_id = digest(kept.map((name) => (name === './' ? page : fs.readFileSync(path.join(site, name)))).join('\n'))
  .slice(0, 16);
const worker = fs.readFileSync(path.join(here, 'sw.js'), 'utf8')
  .replace('/*BUILD*/', build_id).replace('/*FILES*/[]', JSON.stringify(kept));
fs.writeFileSync(path.join(site, 'sw.js'), worker);

execFileSync(process.execPath, [path.join(here, 'compress.js'),
  ...['index.html', 'sw.js', 'manifest.webmanifest', ...cached].map((name) => path.join(site, name))], { stdio: 'inherit' });
console.log('make-site: ' + site + ' (build ' + build_id + ')');
