// The few browser services the game's C++ asks for by name (platform/web/Browser.h).
mergeInto(LibraryManager.library, {
  // localStorage, or a map where there is none (node, or storage switched off by the player:
  // then nothing survives a reload, but the game still runs).
  $tritileSlots: function () {
    if (!Module.tritileSlots) {
      var s = null;
      try {
        s = typeof localStorage !== 'undefined' ? localStorage : null;
        if (s) s.getItem('tritile/probe');
      } catch (e) {
        s = null;
      }
      if (!s) {
        var m = new Map();
        s = {
          getItem: function (k) { return m.has(k) ? m.get(k) : null; },
          setItem: function (k, v) { m.set(k, String(v)); },
          removeItem: function (k) { m.delete(k); },
          key: function (i) { return Array.from(m.keys())[i] || null; },
          get length() { return m.size; },
        };
        console.log('No persistent storage in this browser: progress lasts until the page is closed');
      }
      Module.tritileSlots = s;
    }
    return Module.tritileSlots;
  },

  $tritileString__deps: ['malloc'],
  $tritileString: function (s) {
    if (s === null || s === undefined) return 0;
    var n = lengthBytesUTF8(s) + 1;
    var p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
  },

  tritile_slot_read__deps: ['$tritileSlots', '$tritileString'],
  tritile_slot_read: function (name) {
    try {
      return tritileString(tritileSlots().getItem(UTF8ToString(name)));
    } catch (e) {
      return 0;
    }
  },

  tritile_slot_write__deps: ['$tritileSlots'],
  tritile_slot_write: function (name, text) {
    try {
      tritileSlots().setItem(UTF8ToString(name), UTF8ToString(text));
      return 1;
    } catch (e) {
      return 0;  // quota exceeded, or storage refused
    }
  },

  tritile_slot_remove__deps: ['$tritileSlots'],
  tritile_slot_remove: function (name) {
    try {
      tritileSlots().removeItem(UTF8ToString(name));
    } catch (e) {}
  },

  tritile_console: function (level, text) {
    (level ? console.error : console.log)(UTF8ToString(text));
  },

  tritile_browser_language__deps: ['$tritileString'],
  tritile_browser_language: function () {
    var l = (typeof navigator !== 'undefined' && (navigator.languages && navigator.languages[0] || navigator.language)) || '';
    return tritileString(String(l).replace(/-/g, '_'));
  },

  // Keeps every file of the data directory in storage: restored before the game reads any, and
  // each one saved as it is closed after writing, renamed or removed, before the game goes on.
  // Returns the number of files restored.
  tritile_keep_files__deps: ['$FS', '$tritileSlots'],
  tritile_keep_files: function (dirPtr) {
    var dir = UTF8ToString(dirPtr).replace(/\/+$/, '');
    var prefix = 'tritile/file/';
    var slots = tritileSlots();
    var names = [];
    for (var i = 0; i < slots.length; ++i) {
      var k = slots.key(i);
      if (k && k.indexOf(prefix) === 0) names.push(k.substring(prefix.length));
    }
    var restored = 0;
    names.forEach(function (name) {
      var text = slots.getItem(prefix + name);
      var bytes = null;
      try {
        if (name.split('/').indexOf('..') >= 0 || name === '' || name[0] === '/') throw new Error('bad name');
        if (text.indexOf('b64:') !== 0) throw new Error('unknown form');
        var raw = atob(text.substring(4));
        bytes = new Uint8Array(raw.length);
        for (var j = 0; j < raw.length; ++j) bytes[j] = raw.charCodeAt(j);
      } catch (e) {
        var aside = 'tritile/damaged/' + name + '.' + new Date().toISOString().replace(/[-:.]/g, '');
        try { slots.setItem(aside, text); } catch (e2) { aside = 'nowhere (no room)'; }
        slots.removeItem(prefix + name);
        console.error('Stored file ' + name + ' is damaged (' + e.message + '); moved it to ' + aside +
                      ' and started without it');
        return;
      }
      var path = dir + '/' + name;
      var parent = path.substring(0, path.lastIndexOf('/'));
      FS.mkdirTree(parent);
      FS.writeFile(path, bytes);
      ++restored;
    });

    function nameOf(path) {
      return path.indexOf(dir + '/') === 0 ? path.substring(dir.length + 1) : null;
    }
    function save(path) {
      var name = nameOf(path);
      if (name === null) return;
      var data;
      try {
        data = FS.readFile(path);
      } catch (e) {
        return;  // a directory, or gone again
      }
      var s = '';
      for (var j = 0; j < data.length; j += 0x8000) s += String.fromCharCode.apply(null, data.subarray(j, j + 0x8000));
      try {
        slots.setItem(prefix + name, 'b64:' + btoa(s));
      } catch (e) {
        console.error('Cannot keep ' + name + ' for the next visit: ' + e.message);
      }
    }
    function forget(path) {
      var name = nameOf(path);
      if (name !== null) slots.removeItem(prefix + name);
    }
    var written = {};
    var d = FS.trackingDelegate;
    d['onWriteToFile'] = function (path) { written[path] = true; };
    d['onCloseFile'] = function (path) {
      if (!written[path]) return;
      delete written[path];
      save(path);
    };
    d['onMovePath'] = function (from, to) {
      forget(from);
      save(to);
    };
    d['onDeletePath'] = forget;
    return restored;
  },

  // Browsers start sound only from a player's gesture: called on each of the first touches
  // until the mixer's audio context runs.
  tritile_resume_audio: function () {
    try {
      var ctx = typeof SDL !== 'undefined' && SDL.audioContext;
      if (ctx && ctx.state === 'suspended') ctx.resume().catch(function () {});
      return ctx ? (ctx.state === 'running' ? 1 : 0) : 1;
    } catch (e) {
      return 1;  // nothing more to try
    }
  },

  // The page's loading cover goes once the first frame is on the canvas.
  tritile_first_frame_shown: function () {
    if (typeof Module.onFirstFrame === 'function') Module.onFirstFrame();
  },
});
