// Our host page: reads the host's files (channel options, slot pictures, policy text, native
// ads), installs a simulated host (host.js) as the page's host object, shows its screens in
// HTML, then starts the game in this document.
// Host options go in the address's fragment, the game's in its query (as on the game page):
//   host/index.html?args=[...]#video=5&operate=0.3&faults=twice,never,fail&late=3000&reports
(function () {
  'use strict';
  var folder = new URL('.', location.href); // this page's folder; the document's base is the game's
  var bridge = window.tankgameBridge;

  function readOptions() {
    var o = { faults: {} };
    new URLSearchParams(location.hash.slice(1)).forEach(function (value, name) {
      if (name === 'video' && isFinite(Number(value))) o.videoSeconds = Math.max(0, Number(value));
      else if (name === 'operate' && isFinite(Number(value))) o.operateChance = Math.min(1, Math.max(0, Number(value)));
      else if (name === 'late' && isFinite(Number(value))) o.faults.lateMs = Math.max(0, Number(value));
      else if (name === 'reports') o.showReports = true;
      else if (name === 'faults') {
        value.split(',').forEach(function (f) {
          if (f === 'twice' || f === 'never' || f === 'fail') o.faults[f] = true;
          else if (f) console.warn('host page: unknown fault "' + f + '"');
        });
      } else console.warn('host page: unknown option "' + name + '"');
    });
    return o;
  }

  function fetchText(name) {
    return fetch(new URL(name, folder), { cache: 'no-cache' }).then(function (r) {
      return r.ok ? r.text() : null;
    }).catch(function () { return null; });
  }
  function fetchBase64(name) {
    return fetch(new URL(name, folder), { cache: 'no-cache' }).then(function (r) {
      return r.ok ? r.arrayBuffer() : null;
    }).then(function (buffer) {
      if (!buffer) return null;
      var bytes = new Uint8Array(buffer), text = '';
      for (var i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      return btoa(text);
    }).catch(function () { return null; });
  }
  // The native-ads file has whole-line // comments; its picture names are files of this folder.
  function readNativeAds(text) {
    var none = { codes: [], ads: [], icon: null };
    if (!text) return none;
    var j;
    try {
      j = JSON.parse(text.split('\n').filter(function (l) { return !/^\s*\/\//.test(l); }).join('\n'));
    } catch (e) {
      console.warn('host page: NativeAds.json: ' + e.message + '; no native ads are offered');
      return none;
    }
    var localise = function (name) {
      return typeof name === 'string' && name && name.indexOf('://') < 0 ? new URL(name, folder).href : name;
    };
    var record = function (ad) {
      (ad.adList || []).forEach(function (item) {
        if (!item || typeof item !== 'object') return;
        if ('icon' in item) item.icon = localise(item.icon);
        if (Array.isArray(item.imgUrlList)) item.imgUrlList = item.imgUrlList.map(localise);
      });
      return JSON.stringify(ad);
    };
    return {
      codes: (j.codes || []).filter(function (c) { return typeof c === 'string'; }),
      ads: (j.ads || []).filter(function (a) { return a && typeof a === 'object'; }).map(record),
      icon: j.icon && typeof j.icon === 'object' ? record(j.icon) : null
    };
  }

  var el = function (id) { return document.getElementById(id); };
  var host = null;

  var videoTimer = null;
  function showVideo(video) {
    clearInterval(videoTimer);
    el('host-video').hidden = !video;
    if (!video) return;
    el('host-video-reason').textContent = '原因 / reason: ' + (video.reason || '-');
    var tick = function () {
      var gone = (Date.now() - video.started) / 1000;
      var left = Math.max(0, video.seconds - gone);
      el('host-video-count').textContent = String(Math.ceil(left));
      el('host-video-done').style.width = (video.seconds > 0 ? Math.min(100, 100 * gone / video.seconds) : 100) + '%';
    };
    tick();
    videoTimer = setInterval(tick, 100);
  }
  function toast(text) {
    var box = document.createElement('div');
    box.className = 'host-toast';
    box.textContent = text;
    var list = el('host-toasts');
    list.insertBefore(box, list.firstChild);
    while (list.children.length > 4) list.removeChild(list.lastChild);
    setTimeout(function () { box.style.opacity = '0'; }, 2100);
    setTimeout(function () { if (box.parentNode) box.parentNode.removeChild(box); }, 2500);
  }
  var interstitialTimer = null;
  function interstitial(kind) {
    el('host-interstitial-kind').textContent = kind ? '(' + kind + ')' : '';
    el('host-interstitial').hidden = false;
    clearTimeout(interstitialTimer);
    interstitialTimer = setTimeout(function () { el('host-interstitial').hidden = true; }, 4000);
  }
  function policy(text) {
    el('host-policy-text').textContent = text;
    el('host-policy').hidden = false;
  }
  function quit() {
    el('host-quit').hidden = false;
  }

  el('host-video-skip').onclick = function () { host.skipVideo(); };
  el('host-video-fail').onclick = function () { host.failVideo(); };
  el('host-interstitial-close').onclick = function () { el('host-interstitial').hidden = true; };
  el('host-policy-close').onclick = function () { el('host-policy').hidden = true; };
  el('host-policy').onclick = function (e) { if (e.target === el('host-policy')) el('host-policy').hidden = true; };
  el('host-restart').onclick = function () { location.reload(); };
  // The host's screens take the pointer; the game's canvas must not hear it through them.
  Array.prototype.forEach.call(document.querySelectorAll('.host-screen'), function (screen) {
    ['pointerdown', 'touchstart', 'mousedown'].forEach(function (type) {
      screen.addEventListener(type, function (e) { e.stopPropagation(); });
    });
  });

  function startGame() {
    ['store.js', 'page.js'].reduce(function (previous, file) {
      return previous.then(function () {
        return new Promise(function (resolve) {
          var s = document.createElement('script');
          s.src = file;
          s.onload = resolve;
          s.onerror = function () { console.warn('host page: ' + file + ' did not load'); resolve(); };
          document.body.appendChild(s);
        });
      });
    }, Promise.resolve());
  }

  var options = readOptions();
  Promise.all([
    fetchText('channel.json'),
    fetchText('Policy.txt'),
    fetchText('NativeAds.json'),
    Promise.all([1, 2, 3].map(function (n) { return fetchBase64('Slot' + n + '.png'); }))
  ]).then(function (files) {
    var channel = '';
    if (files[0]) {
      try {
        var parsed = JSON.parse(files[0]);
        if (parsed && typeof parsed === 'object' && !Array.isArray(parsed)) channel = JSON.stringify(parsed);
        else console.warn('host page: channel.json is no JSON object; the game\'s defaults are answered');
      } catch (e) {
        console.warn('host page: channel.json: ' + e.message + '; the game\'s defaults are answered');
      }
    }
    var pictures = {};
    files[3].forEach(function (b64, i) { if (b64) pictures[i + 1] = b64; });
    options.channel = channel;
    options.policy = files[1];
    options.nativeAds = readNativeAds(files[2]);
    options.pictures = pictures;
    options.ui = { video: showVideo, toast: toast, interstitial: interstitial, policy: policy, quit: quit };
    host = window.createSimHost(options);
    window[bridge.hostName] = host;
    startGame();
  });
})();
