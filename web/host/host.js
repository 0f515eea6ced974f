// Our simulated host application in JavaScript: an object with one method per command the game
// sends, answering through tankgame.call the way a phone's host must, as the desktop build's
// simulated host does:
// - a rewarded video is a timed "video" (options.ui shows it): watched to the end it answers
//   callMsg, skipped callFail "closed", failed callFail "fail";
// - channel options answer with the configured JSON, one per request;
// - a slot picture ("CustomizeImg" n) answers "<n>_QEL_" and the slot's base64 picture, or no
//   picture so the game shows its own;
// - the policy text comes from options.policy ("-1" without one), and "YinSiZhengCe" shows it;
// - an operate request is answered with an offer at options.operateChance, after quietSeconds;
// - native ads: a request whose code nativeAds.codes lists gets the next of nativeAds.ads, an
//   icon request nativeAds.icon, "ADHideNative" hideNavite; the game's ad reports are logged;
// - alerts and toasts show as toasts, interstitials as a full-screen card, vibration through
//   navigator.vibrate, logout as a toast, quit through options.ui.quit.
// Fault switches (options.faults) make it a bad host on purpose: twice (every answer sent twice),
// lateMs (every answer that much later), never (no answer at all), fail (videos fail).
// With options.scripted it answers only as a session's hostauto lines say (videos, channel
// options, operate offers), as the headless runner's scripted host does, so that a session
// gives the same snapshots as there.
// A plain browser script (window.createSimHost) that node can load too (module.exports).
(function (root) {
  'use strict';

  var RECEIVER = 'ClientIdeMessage';
  var LUCKY_BAG_RAIN = 'Lucky bag rain';
  var RANDOM_PROPS = 'Random props';
  var AUDIO = ['PlayMusic', 'PlaySound', 'OpenMusic', 'OpenSound', 'StopMusic', 'StopSound', 'PauseMusic', 'PauseSound'];
  var REPORTS = ['reportAdShow', 'reportAdClick', 'startDownload', 'reportAdclose'];
  // Commands the game may send that need no answer and show nothing here.
  var QUIET = ['onReady', 'onInit', 'onEnterGame', 'onAbPath', 'onShowSideCardView', 'ADShowMoreExciting', 'ADShowNativeNt'];

  function channelText(channel) {
    if (channel === undefined || channel === null || channel === '') return '';
    return typeof channel === 'string' ? channel : JSON.stringify(channel);
  }

  function createSimHost(options) {
    options = options || {};
    var deliver = options.deliver || function (entity, method, text) { root.tankgame.call(entity, method, text); };
    var receiver = options.receiver || RECEIVER;
    var ui = options.ui || {};
    var log = options.log || function (line) { console.info(line); };
    var random = options.random || Math.random;
    var now = options.now || function () { return Date.now(); };
    var setTimer = options.setTimeout || function (f, ms) { return setTimeout(f, ms); };
    var clearTimer = options.clearTimeout || function (id) { clearTimeout(id); };
    var faults = options.faults || {};
    var nativeAds = options.nativeAds || { codes: [], ads: [], icon: null };
    var config = {
      channel: channelText(options.channel),
      pictures: options.pictures || {},
      policy: options.policy === undefined || options.policy === null ? null : String(options.policy),
      videoSeconds: options.videoSeconds === undefined ? 5 : Number(options.videoSeconds),
      operateChance: options.operateChance === undefined ? 0.3 : Number(options.operateChance),
      quietSeconds: Number(options.quietSeconds || 0),
      showReports: !!options.showReports
    };
    var started = now();
    var nextAd = 0;
    // Session overrides, as a session's hostauto line sets them.
    var auto = { video: 'none', channel: undefined, operate: '' };
    var video = null; // { reason, seconds, timer }
    var scripted = !!options.scripted;
    var host = { calls: [], answers: [] };

    function toast(text) {
      log('host toast: ' + text);
      if (ui.toast) ui.toast(text);
    }

    function send(method, text) {
      host.answers.push([method, text === undefined ? null : text]);
      deliver(receiver, method, text);
    }

    function answer(method, text) {
      if (faults.never) {
        log('host: ' + method + ' left unanswered (fault: never)');
        return;
      }
      var times = faults.twice ? 2 : 1;
      var go = function () { for (var i = 0; i < times; ++i) send(method, text); };
      if (faults.lateMs > 0) setTimer(go, faults.lateMs);
      else go();
    }

    function videoOver(outcome) {
      if (!video) return;
      var v = video;
      video = null;
      clearTimer(v.timer);
      if (ui.video) ui.video(null);
      if (outcome === 'watched') {
        log('host: video "' + v.reason + '" watched to the end');
        if (faults.fail) answer('callFail', 'fail');
        else answer('callMsg', 'success');
      } else {
        log('host: video "' + v.reason + '" ' + outcome);
        answer('callFail', outcome === 'skipped' ? 'closed' : 'fail');
      }
    }

    function showVideo(reason) {
      if (auto.video === 'success') return answer('callMsg', 'success');
      if (auto.video === 'fail') return answer('callFail', 'fail');
      if (scripted) return; // parked until a session's host line answers it
      // A second request takes over the screen, as the game's one video slot does.
      if (video) clearTimer(video.timer);
      video = { reason: reason, seconds: config.videoSeconds, started: now() };
      video.timer = setTimer(function () { videoOver('watched'); }, Math.max(0, config.videoSeconds) * 1000);
      if (ui.video) ui.video(video);
    }

    function pictureAnswer(slot) {
      var picture = config.pictures[slot];
      return slot + '_QEL_' + (picture || '');
    }

    function policyText() {
      return config.policy === null ? '-1' : config.policy;
    }

    function operate(type) {
      var offer = '';
      if (auto.operate) {
        if (auto.operate !== 'none') offer = auto.operate;
      } else if (scripted) {
        return;
      } else if ((now() - started) / 1000 < config.quietSeconds) {
        log('host: operate request ' + type + ' left unanswered (a first launch)');
      } else if (random() < config.operateChance) {
        offer = random() < 0.5 ? LUCKY_BAG_RAIN : RANDOM_PROPS;
      }
      if (offer) {
        log('host: operate request ' + type + ' answered with "' + offer + '"');
        answer('callAcceptOperate', offer);
      }
    }

    function nativeAd(code) {
      if (!nativeAds.ads.length || nativeAds.codes.indexOf(code) < 0) return;
      var ad = nativeAds.ads[nextAd % nativeAds.ads.length];
      ++nextAd;
      answer('callNaviteData', typeof ad === 'string' ? ad : JSON.stringify(ad));
    }

    function report(method, text) {
      if (config.showReports) toast('广告 / Ad: ' + method + ' ' + text);
      else log('host: ad report ' + method + ' "' + text + '"');
    }

    var commands = {
      ADShowVideo: showVideo,
      TestADShowVideo: showVideo,
      onChannelInfo: function () {
        if (auto.channel === undefined) {
          if (!scripted) answer('callChannel', config.channel);
        }
        else if (auto.channel !== null) answer('callChannel', auto.channel);
      },
      CustomizeImg: function (slot) { answer('callImgArr', pictureAnswer(slot)); },
      YinSiZhengCeVal: function () { answer('callYSVal', policyText()); },
      YinSiZhengCe: function () {
        var text = policyText();
        if (ui.policy) ui.policy(text === '-1' ? '(no policy text)' : text);
      },
      onReqOperate: operate,
      ADShowNative: nativeAd,
      TestADShowNative: nativeAd,
      showIconNavtive: function () {
        if (nativeAds.icon) answer('callIconNaviteData', typeof nativeAds.icon === 'string' ? nativeAds.icon : JSON.stringify(nativeAds.icon));
      },
      ADHideNative: function () { answer('hideNavite'); },
      ADInterstitial: function (text) { if (ui.interstitial) ui.interstitial(text); else log('host: interstitial ' + text); },
      TestADInterstitial: function (text) { if (ui.interstitial) ui.interstitial(text); else log('host: interstitial ' + text); },
      ADShowAlert: toast,
      ADShowTost: toast,
      onVibrateShort: function () { vibrate(15); },
      onVibrateLong: function () { vibrate(400); },
      ADShowQuit: function () {
        log('host: the game asks to quit');
        host.quitRequested = true;
        if (ui.quit) ui.quit();
      },
      onLogout: function () { toast('已退出登录 / Logged out'); }
    };

    function vibrate(ms) {
      var nav = root.navigator;
      if (nav && typeof nav.vibrate === 'function') nav.vibrate(ms);
      log('host: vibrate ' + ms + ' ms');
    }

    function quiet(method) { return function (text) { log('host: ' + method + ' "' + text + '"'); }; }
    AUDIO.concat(QUIET).forEach(function (m) { commands[m] = quiet(m); });
    REPORTS.forEach(function (m) {
      commands[m] = function (text) { report(m, text); };
      commands['icon_' + m] = function (text) { report('icon_' + m, text); };
    });

    var sessionAnswers = ['ADShowVideo', 'TestADShowVideo', 'onChannelInfo', 'onReqOperate'];
    Object.keys(commands).forEach(function (method) {
      host[method] = function (text) {
        text = text === undefined || text === null ? '' : String(text);
        host.calls.push([method, text]);
        if (scripted && sessionAnswers.indexOf(method) < 0) return;
        commands[method](text);
      };
    });

    // The player's side of the video and of the host's own screens.
    host.skipVideo = function () { videoOver('skipped'); };
    host.failVideo = function () { videoOver('failed to play'); };
    host.finishVideo = function () { videoOver('watched'); };
    host.video = function () { return video; };
    host.commands = function () { return Object.keys(commands); };

    // A session's hostauto line (JSON of the line): "success"/"fail" answer videos at once
    // ("none" plays them again), a channel object answers channel requests (null leaves them
    // unanswered), an operate kind is always offered ("none" never); "faults" sets the fault
    // switches.
    host.hostauto = function (line) {
      var l;
      try {
        l = typeof line === 'string' ? JSON.parse(line) : line;
      } catch (e) {
        log('hostauto: not JSON: ' + String(line).slice(0, 120));
        return;
      }
      if (!l || typeof l !== 'object') return;
      var videoWord = l.video === undefined ? 'none' : l.video;
      if (['success', 'fail', 'none'].indexOf(videoWord) < 0) {
        log('hostauto: video "' + videoWord + '" is not success, fail or none');
        return;
      }
      var operateWord = l.operate === undefined ? 'none' : l.operate;
      if (['none', RANDOM_PROPS, LUCKY_BAG_RAIN].indexOf(operateWord) < 0) {
        log('hostauto: operate "' + operateWord + '" is not none, Random props or Lucky bag rain');
        return;
      }
      if (l.channel !== undefined && l.channel !== null && (typeof l.channel !== 'object' || Array.isArray(l.channel))) {
        log('hostauto: channel must be a JSON object or null');
        return;
      }
      // Ours alone: the fault switches from here on (a session makes a bad host on purpose).
      if (l.faults !== undefined) {
        if (!l.faults || typeof l.faults !== 'object') {
          log('hostauto: faults must be an object such as {"twice": true, "lateMs": 2000}');
          return;
        }
        faults = { twice: !!l.faults.twice, never: !!l.faults.never, fail: !!l.faults.fail,
                   lateMs: Math.max(0, Number(l.faults.lateMs) || 0) };
      }
      auto.video = videoWord;
      auto.channel = l.channel === undefined || l.channel === null ? null : JSON.stringify(l.channel);
      auto.operate = operateWord;
    };
    return host;
  }

  var api = { createSimHost: createSimHost, LUCKY_BAG_RAIN: LUCKY_BAG_RAIN, RANDOM_PROPS: RANDOM_PROPS };
  if (typeof module === 'object' && module.exports) module.exports = api;
  else root.createSimHost = createSimHost;
})(typeof window !== 'undefined' ? window : globalThis);
