// The contract tester. Two sides of docs/host-contract.md:
// - checkHost(host): acts as the game toward a host object, calls its methods with texts of
//   the contract's forms, and checks every answer the host delivers (receiver entity, method,
//   a picture's slot, form, one answer in time), naming each fault;
// - scriptedHost({fault}): a host for the game that answers with one fault class (twice, late,
//   never, fail, malformed, or none), and gameVerdict() that reads what the game did next.
// A classic script (window.TankGameContractTester, beside contract.js) and a CommonJS module.
(function (root) {
  'use strict';
  var contract = typeof module === 'object' && module.exports
    ? require('./contract.js') : root.TankGameContract;
  var RECEIVER = contract.receiver;

  function describe(v) {
    var s = typeof v === 'string' ? JSON.stringify(v) : String(v);
    return s.length > 60 ? s.slice(0, 57) + '...' : s;
  }

  function validJsonObject(text) {
    try {
      var v = JSON.parse(text);
      return v !== null && typeof v === 'object' && !Array.isArray(v);
    } catch (e) { return false; }
  }

  // What the game asks of a host, in the order a launch and a play would. `expect`: 'one'
  // answer per command, or 'optional' (any number, each checked).
  function hostCases() {
    var cases = [
      { name: 'channel options', send: [['onChannelInfo', '']], expect: 'one' },
      { name: 'two channel requests, two answers', send: [['onChannelInfo', ''], ['onChannelInfo', '']], expect: 'one' },
      { name: 'start picture (slot 1)', send: [['CustomizeImg', '1']], expect: 'one' },
      { name: 'loading picture (slot 2)', send: [['CustomizeImg', '2']], expect: 'one' },
      { name: 'menu picture (slot 3)', send: [['CustomizeImg', '3']], expect: 'one' },
      { name: 'policy text', send: [['YinSiZhengCeVal', '']], expect: 'one', single: true },
      { name: 'rewarded video', send: [['TestADShowVideo', 'Coins']], expect: 'one', video: true },
      { name: 'mini-game video', send: [['ADShowVideo', 'Random props']], expect: 'one', video: true },
      { name: 'operate request in a battle', send: [['onReqOperate', '2']], expect: 'optional' },
      { name: 'native ad 101', send: [['ADShowNative', '101']], expect: 'optional' },
      { name: 'native ad on the win panel', send: [['TestADShowNative', '103']], expect: 'optional' },
      { name: 'icon ad', send: [['showIconNavtive', '0_100']], expect: 'optional' }
    ];
    var covered = {};
    cases.forEach(function (c) { c.send.forEach(function (s) { covered[s[0]] = true; }); });
    contract.commands.forEach(function (c) {
      if (!covered[c.method]) {
        cases.push({ name: c.method, send: [[c.method, c.example]], expect: 'optional', unsent: !c.sent });
      }
    });
    return cases;
  }

  // Faults of one answer to a case whose commands wait for `allowed`.
  function answerFaults(a, allowed, slot) {
    var faults = [];
    if (a.entity !== RECEIVER) faults.push('wrong receiver entity ' + describe(a.entity) + ' (the receiver is ' + RECEIVER + ')');
    var row = contract.answer(a.method);
    if (!row) return faults.concat('unknown method ' + describe(a.method));
    if (allowed.indexOf(a.method) < 0) {
      return faults.concat('answered through the wrong method ' + a.method +
        (allowed.length ? ' (expected ' + allowed.join(' or ') + ')' : ' (no answer expected)'));
    }
    var text = a.text === undefined || a.text === null ? '' : a.text;
    if (typeof text !== 'string') return faults.concat(a.method + ' with a text that is not a string: ' + describe(text));
    if (a.method === 'callImgArr') {
      var at = text.indexOf('_QEL_');
      var got = at < 0 ? '' : text.slice(0, at);
      if (at < 0 || !/^[0-9]+$/.test(got)) return faults.concat('picture answer without its slot: ' + describe(text));
      if (slot !== undefined && got !== slot) faults.push('picture answer for slot ' + got + ', asked for ' + slot);
    }
    if (!contract.fits(row.form, text)) faults.push('malformed ' + a.method + ' text ' + describe(text));
    else if ((a.method === 'callChannel' && text !== '') || a.method === 'callNaviteData' || a.method === 'callIconNaviteData') {
      if (!validJsonObject(text)) faults.push('malformed ' + a.method + ': not a JSON object: ' + describe(text));
    }
    if (a.method === 'callMsg' && text === '') faults.push('callMsg with an empty text (the game keeps waiting)');
    return faults;
  }

  function wait(ms) { return new Promise(function (r) { setTimeout(r, ms); }); }

  // host: a host object, or a function (deliver) => host object. options: timeoutMs (answers
  // that must come), videoTimeoutMs (a video may need watching), settleMs (time after the
  // expected answers in which a second one counts as doubled), listen(receive) (how answers
  // reach the tester; by default window.tankgame.call).
  function checkHost(host, options) {
    options = options || {};
    var timeoutMs = options.timeoutMs || 3000;
    var videoTimeoutMs = options.videoTimeoutMs || 60000;
    var settleMs = options.settleMs === undefined ? 300 : options.settleMs;
    var inbox = [];
    var started = Date.now();
    function receive(entity, method, text) {
      inbox.push({ entity: entity, method: method, text: text, at: Date.now() - started });
    }
    if (typeof host === 'function') host = host(receive);
    if (options.listen) options.listen(receive);
    else if (typeof window !== 'undefined') window.tankgame = { call: receive };

    var rows = [];
    var cases = hostCases();
    // Cases still short of answers: a later answer of theirs is late, not another case's fault.
    var waiting = [];
    var history = [];
    function row(r) {
      r.result = r.faults.length ? 'fail' : 'pass';
      r.fault = r.faults.concat(r.notes || []).join('; ');
      return r;
    }
    function runCase(c) {
      inbox.length = 0;
      started = Date.now();
      var r = { check: c.name, faults: [] };
      var allowed = [];
      c.send.forEach(function (s) {
        var cmd = contract.command(s[0]);
        allowed = allowed.concat(cmd.answers.filter(function (m) { return allowed.indexOf(m) < 0; }));
      });
      // A video or a policy text has one slot in the game: a new request takes it over, and an
      // answer to the old one serves the new.
      waiting = waiting.filter(function (w) {
        return !(w.single && w.allowed.some(function (m) { return allowed.indexOf(m) >= 0; }));
      });
      var missing = [];
      c.send.forEach(function (s) {
        var fn = host && host[s[0]];
        if (typeof fn !== 'function') { missing.push(s[0]); return; }
        try { fn.call(host, s[1]); } catch (e) { r.faults.push(s[0] + ' threw: ' + describe(e && e.message || e)); }
      });
      if (missing.length) {
        if (c.unsent) {
          r.notes = ['not implemented (the game never sends it)'];
          return Promise.resolve(row(r));
        }
        r.faults.push('the host has no method ' + missing.join(', '));
      }
      var want = c.expect === 'one' ? c.send.length - missing.length : 0;
      var limit = c.video ? videoTimeoutMs : timeoutMs;
      function own(a) { return allowed.indexOf(a.method) >= 0; }
      function poll() {
        // Past the limit the case waits as long again, so that a late answer is named late
        // here instead of landing in a later check.
        if (inbox.filter(own).length >= want || Date.now() - started >= 2 * limit) return wait(settleMs);
        return wait(Math.min(20, limit)).then(poll);
      }
      return poll().then(function () {
        var slots = c.send.map(function (s) { return s[0] === 'CustomizeImg' ? s[1] : undefined; });
        var served = 0;
        inbox.forEach(function (a) {
          // As the game's queues do, an answer serves the oldest request still waiting for it.
          var earlier = waiting.find(function (w) { return w.allowed.indexOf(a.method) >= 0; });
          if (earlier) {
            earlier.late++;
            earlier.row.faults = earlier.row.faults.filter(function (f) { return f.indexOf('never answered') !== 0; });
            earlier.row.faults.push(a.method + ' answered late, during the check "' + c.name + '" (limit ' + earlier.limit + ' ms)');
            answerFaults(a, earlier.allowed).forEach(function (f) { earlier.row.faults.push(f); });
            row(earlier.row);
            if (earlier.late >= earlier.short) waiting.splice(waiting.indexOf(earlier), 1);
            return;
          }
          // An optional answer has no deadline: one that comes during a later check is still
          // its own command's, checked for its form there.
          var optional = !own(a) && history.slice().reverse().find(function (h) {
            return h.expect === 'optional' && h.allowed.indexOf(a.method) >= 0;
          });
          if (optional) {
            answerFaults(a, optional.allowed).forEach(function (f) { optional.row.faults.push(f); });
            row(optional.row);
            return;
          }
          var slot = a.method === 'callImgArr' ? slots[served] : undefined;
          answerFaults(a, allowed, slot).forEach(function (f) { r.faults.push(f); });
          if (own(a)) {
            served++;
            if (a.at > limit) r.faults.push(a.method + ' answered late (after ' + a.at + ' ms, limit ' + limit + ' ms)');
          }
        });
        if (c.expect === 'one') {
          if (served < want) {
            r.faults.push('never answered ' + c.send.map(function (s) { return s[0] + ' ' + describe(s[1]); }).join(', ') +
              ' within ' + 2 * limit + ' ms (expected ' + allowed.join(' or ') + ')');
            waiting.push({ row: r, allowed: allowed, limit: limit, short: want - served, late: 0, single: !!(c.video || c.single) });
          } else if (served > want) {
            r.faults.push('answered ' + served + ' times for ' + want + ' request' + (want > 1 ? 's' : '') + ' (answered twice)');
          }
        }
        history.push({ row: r, allowed: allowed, expect: c.expect });
        return row(r);
      });
    }
    return cases.reduce(function (p, c) {
      return p.then(function () { return runCase(c).then(function (r) { rows.push(r); }); });
    }, Promise.resolve()).then(function () {
      var out = rows.map(function (r) { return { check: r.check, result: r.result, fault: r.fault }; });
      return { rows: out, passed: out.every(function (r) { return r.result === 'pass'; }) };
    });
  }

  // A host for the game with one fault class: 'none', 'twice', 'late', 'never', 'fail',
  // 'malformed' (host.fault, which may change between requests). Every command is recorded in
  // `calls`; answers go through `deliver` (by default window.tankgame.call).
  function scriptedHost(options) {
    options = options || {};
    var lateMs = options.lateMs || 4000;
    var deliver = options.deliver || function (e, m, t) { root.tankgame.call(e, m, t); };
    var host = { calls: [], fault: options.fault || 'none' };
    function send(method, text, malformedText) {
      var fault = host.fault;
      if (fault === 'never') return;
      var t = fault === 'malformed' && malformedText !== undefined ? malformedText : text;
      var once = function () { deliver(RECEIVER, method, t); };
      if (fault === 'late') { setTimeout(once, lateMs); return; }
      once();
      if (fault === 'twice') once();
    }
    var answers = {
      onChannelInfo: function () { send('callChannel', '{"channelName":"test","showExit":true}', '{"channelName": "test", '); },
      CustomizeImg: function (slot) { send('callImgArr', slot + '_QEL_', 'no picture here'); },
      YinSiZhengCeVal: function () { send('callYSVal', 'Privacy policy of the contract tester.'); },
      TestADShowVideo: function () { video(); },
      ADShowVideo: function () { video(); }
    };
    function video() {
      if (host.fault === 'fail') { deliver(RECEIVER, 'callFail', 'the tester fails every video'); return; }
      send('callMsg', 'success', '');
    }
    contract.commands.forEach(function (c) {
      host[c.method] = function (text) {
        host.calls.push([c.method, String(text)]);
        if (answers[c.method]) answers[c.method](String(text));
      };
    });
    return host;
  }

  // What the game did under a scripted host, read from the commands it sent: each command in
  // the contract and of its form, and for videos at most one outcome alert per request.
  function gameVerdict(host) {
    var rows = [];
    var bad = host.calls.filter(function (c) {
      var row = contract.command(c[0]);
      return !row || !contract.fits(row.form, c[1]);
    });
    rows.push({ check: 'commands in the contract (' + host.fault + ')', result: bad.length ? 'fail' : 'pass',
      fault: bad.map(function (c) { return c[0] + ' ' + describe(c[1]); }).join('; ') });
    var videos = 0, alerts = 0, excess = 0;
    host.calls.forEach(function (c) {
      if (c[0] === 'TestADShowVideo' || c[0] === 'ADShowVideo') { videos++; alerts = 0; }
      if (c[0] === 'ADShowAlert' && videos > 0 && ++alerts > 1) excess++;
    });
    var onceFault = host.fault === 'never' && alerts > 0 ? 'an outcome shown though the host never answered' :
      excess ? 'a video outcome shown ' + (excess + 1) + ' times' : '';
    rows.push({ check: 'one outcome per video (' + host.fault + ')', result: onceFault ? 'fail' : 'pass', fault: onceFault });
    return rows;
  }

  // The table as text lines, for a console or a <pre>.
  function table(rows) {
    var width = rows.reduce(function (w, r) { return Math.max(w, r.check.length); }, 5);
    return rows.map(function (r) {
      var name = r.check + new Array(width - r.check.length + 1).join(' ');
      return (r.result === 'pass' ? 'PASS ' : 'FAIL ') + name + (r.fault ? '  ' + r.fault : '');
    });
  }

  var tester = { checkHost: checkHost, scriptedHost: scriptedHost, gameVerdict: gameVerdict,
    table: table, hostCases: hostCases, answerFaults: answerFaults };
  if (typeof module === 'object' && module.exports) module.exports = tester;
  else root.TankGameContractTester = tester;
})(typeof window !== 'undefined' ? window : globalThis);
