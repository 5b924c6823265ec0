// The few browser services the game's C++ asks for by name (platform/web/Browser.h).
mergeInto(LibraryManager.library, {
  // localStorage, or a map where there is none (node, or storage switched off by the player:
  // then nothing survives a reload, the game still runs, and every write says it was not kept).
  $tritileSlots: function () {
    if (!Module.tritileSlots) {
      var s = null;
      try {
        s = typeof localStorage !== 'undefined' ? localStorage : null;
        if (s) s.getItem('tritile/probe');
      } catch (e) {
        s = null;
      }
      if (s) {
        // Kept even when the browser is short of room, if it agrees to.
        try {
          if (typeof navigator !== 'undefined' && navigator.storage && navigator.storage.persist)
            navigator.storage.persist().catch(function () {});
        } catch (e) {}
      } else {
        var m = new Map();
        s = {
          getItem: function (k) { return m.has(k) ? m.get(k) : null; },
          setItem: function (k, v) { m.set(k, String(v)); },
          removeItem: function (k) { m.delete(k); },
          key: function (i) { return Array.from(m.keys())[i] || null; },
          get length() { return m.size; },
          lasting: false,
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

  // 0 when nothing written lasts past the page (storage switched off or refused).
  tritile_storage_lasting__deps: ['$tritileSlots'],
  tritile_storage_lasting: function () {
    return tritileSlots().lasting === false ? 0 : 1;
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
  // 1 kept, 2 the storage is full, 0 refused (or kept only until the page closes).
  tritile_slot_write: function (name, text) {
    var slots = tritileSlots();
    try {
      slots.setItem(UTF8ToString(name), UTF8ToString(text));
      return slots.lasting === false ? 0 : 1;
    } catch (e) {
      var full = e && (e.name === 'QuotaExceededError' || e.name === 'NS_ERROR_DOM_QUOTA_REACHED' || e.code === 22);
      return full ? 2 : 0;
    }
  },

  tritile_slot_remove__deps: ['$tritileSlots'],
  tritile_slot_remove: function (name) {
    try {
      tritileSlots().removeItem(UTF8ToString(name));
    } catch (e) {}
  },

  // The names that start with the prefix, each followed by a NUL, in one allocation. A name
  // that cannot pass through UTF-8 unchanged (a NUL, half a surrogate pair) could never be
  // read back by the game: it is dropped here, with one line.
  tritile_slot_names__deps: ['$tritileSlots', 'malloc'],
  tritile_slot_names: function (prefixPtr) {
    var prefix = UTF8ToString(prefixPtr);
    var slots = tritileSlots();
    var names = [], bad = [];
    try {
      for (var i = 0; i < slots.length; ++i) {
        var k = slots.key(i);
        if (k === null || k.indexOf(prefix) !== 0) continue;
        var fine = k.indexOf('\0') < 0;
        try { encodeURIComponent(k); } catch (e) { fine = false; }
        (fine ? names : bad).push(k);
      }
    } catch (e) {
      return 0;
    }
    bad.forEach(function (k) {
      try { slots.removeItem(k); } catch (e) {}
      console.error('Stored name ' + JSON.stringify(k) + ' cannot be read back; removed it and started without it');
    });
    var size = 1;
    names.forEach(function (k) { size += lengthBytesUTF8(k) + 1; });
    var p = _malloc(size), at = p;
    names.forEach(function (k) {
      stringToUTF8(k, at, size - (at - p));
      at += lengthBytesUTF8(k) + 1;
    });
    HEAPU8[at] = 0;
    return p;
  },

  // Another tab's write to the store is taken in as the browser reports it; whatever could not
  // be saved is tried again when the page is hidden or left.
  tritile_watch_store: function (slotPtr) {
    if (typeof window === 'undefined') return;
    var slot = UTF8ToString(slotPtr);
    window.addEventListener('storage', function (e) {
      if (e.key === slot || e.key === null) Module['_tritile_store_changed']();
    });
    var flush = function () { Module['_tritile_store_flush'](); };
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') flush();
    });
    window.addEventListener('pagehide', flush);
  },

  tritile_console: function (level, text) {
    (level ? console.error : console.log)(UTF8ToString(text));
  },

  tritile_browser_language__deps: ['$tritileString'],
  tritile_browser_language: function () {
    var l = (typeof navigator !== 'undefined' && (navigator.languages && navigator.languages[0] || navigator.language)) || '';
    return tritileString(String(l).replace(/-/g, '_'));
  },

  // Keeps every file of the data directory in storage (platform/StoredFiles.h has the form,
  // and restores them): each one saved as it is closed after writing, renamed or removed,
  // before the game goes on.
  tritile_keep_files__deps: ['$FS', '$tritileSlots'],
  tritile_keep_files: function (dirPtr) {
    var dir = UTF8ToString(dirPtr).replace(/\/+$/, '');
    var prefix = 'tritile/file/';
    var slots = tritileSlots();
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
