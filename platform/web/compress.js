// Writes a brotli (.br) and a gzip (.gz) copy beside each file named, both at their
// strongest, for the server to send to browsers that accept them.
'use strict';
const fs = require('fs');
const zlib = require('zlib');
for (const file of process.argv.slice(2)) {
  const data = fs.readFileSync(file);
  fs.writeFileSync(file + '.br', zlib.brotliCompressSync(data, {
    params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
      [zlib.constants.BROTLI_PARAM_LGWIN]: 24,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length,
    },
  }));
  fs.writeFileSync(file + '.gz', zlib.gzipSync(data, { level: 9 }));
}
