// Serves the built page on 127.0.0.1 only, each file precompressed (brotli or gzip, as the
// browser accepts) beside it. Every answer carries validators (ETag, Last-Modified) and is
// answered 304 when unchanged; files named by their content (tritile.<hash>.js) may be kept
// for a year, the rest are checked at each use.
//   node serve.js SITE_DIR [PORT]   (port 0: any free port)
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const root = path.resolve(process.argv[2] || '.');
const port = Number(process.argv[3] === undefined ? 8080 : process.argv[3]);
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.txt': 'text/plain; charset=utf-8',
  '.json': 'application/json', '.webmanifest': 'application/manifest+json',
};
const contentNamed = /\.[0-9a-f]{16}\.[a-z]+$/;

function send(res, status, text) {
  res.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8' });
  res.end(text + '\n');
}

const server = http.createServer((req, res) => {
  if (req.method !== 'GET' && req.method !== 'HEAD') return send(res, 405, 'only GET and HEAD');
  let name;
  try {
    name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
  } catch (e) {
    return send(res, 400, 'bad address');
  }
  if (name.endsWith('/')) name += 'index.html';
  const file = path.resolve(root, '.' + name);
  // Nothing outside the site folder, and never the compressed copies by their own names.
  if (!file.startsWith(root + path.sep) || /\.(br|gz)$/.test(file)) return send(res, 404, 'not found');
  let stat;
  try {
    stat = fs.statSync(file);
  } catch (e) {
    return send(res, 404, 'not found');
  }
  if (!stat.isFile()) return send(res, 404, 'not found');
  const accepts = String(req.headers['accept-encoding'] || '');
  let body = file, encoding = null;
  for (const [enc, ext] of [['br', '.br'], ['gzip', '.gz']]) {
    if (new RegExp('\\b' + enc + '\\b').test(accepts) && fs.existsSync(file + ext)) {
      body = file + ext;
      encoding = enc;
      break;
    }
  }
  const bodyStat = fs.statSync(body);
  // One tag for each form sent, so a cache never takes the gzip copy for the brotli one.
  const etag = '"' + bodyStat.size.toString(16) + '-' + Math.floor(bodyStat.mtimeMs).toString(16) + (encoding ? '-' + encoding : '') + '"';
  const headers = {
    'Content-Type': types[path.extname(file)] || 'application/octet-stream',
    'Cache-Control': contentNamed.test(file) ? 'public, max-age=31536000, immutable' : 'no-cache',
    'ETag': etag,
    'Last-Modified': stat.mtime.toUTCString(),
    'Vary': 'Accept-Encoding',
    'X-Content-Type-Options': 'nosniff',
  };
  const tags = String(req.headers['if-none-match'] || '').split(',').map((t) => t.trim().replace(/^W\//, ''));
  const since = Date.parse(req.headers['if-modified-since'] || '');
  if (req.headers['if-none-match'] ? tags.includes(etag) || tags.includes('*')
                                   : since >= Math.floor(stat.mtimeMs / 1000) * 1000) {
    res.writeHead(304, headers);
    return res.end();
  }
  headers['Content-Length'] = bodyStat.size;
  if (encoding) headers['Content-Encoding'] = encoding;
  res.writeHead(200, headers);
  if (req.method === 'HEAD') return res.end();
  fs.createReadStream(body).pipe(res);
});

server.on('error', (e) => {
  console.error('serve: ' + (e.code === 'EADDRINUSE' ? 'port ' + port + ' is in use (try --port N)' : e.message));
  process.exit(1);
});
server.listen(port, '127.0.0.1', () => {
  console.log('Tritile is served at http://127.0.0.1:' + server.address().port + '/ (Ctrl+C stops)');
});
