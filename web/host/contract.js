// The host contract as the web host kit reads it: every command the game sends and every
// receiver method a host may call (docs/host-contract.md, which a test holds this copy to).
// Forms are regular expressions over the whole text. A classic script (window.TankGameContract)
// and a CommonJS module.
(function (root) {
  'use strict';
  var NOTHING = '', ANY = '[\\s\\S]*', AD_ID = '[\\s\\S]+';
  var AUDIO = '[\\s\\S]*_(true|false)_-?[0-9.e+-]+_-?[0-9.e+-]+';
  var REASONS = 'Brawns|Coins|GetPackItem|unLock|sign|Draws|Revive';

  // [method, form, answers, example] for what the game sends.
  var commands = [
    ['onReady', NOTHING, [], ''],
    ['onChannelInfo', NOTHING, ['callChannel'], ''],
    ['CustomizeImg', '[1-3]', ['callImgArr'], '2'],
    ['YinSiZhengCeVal', NOTHING, ['callYSVal'], ''],
    ['YinSiZhengCe', NOTHING, ['callSHowPP'], ''],
    ['TestADShowVideo', REASONS, ['callMsg', 'callFail'], 'Coins'],
    ['ADShowVideo', 'Random props|Lucky bag rain', ['callMsg', 'callFail'], 'Random props'],
    ['onReqOperate', '[1-4]', ['callAcceptOperate'], '2'],
    ['ADShowNative', '101|102|105|106|107|108|109|110|144', ['callNaviteData', 'hideNavite'], '101'],
    ['TestADShowNative', '103|104', ['callNaviteData', 'hideNavite'], '103'],
    ['TestADInterstitial', NOTHING, [], ''],
    ['showIconNavtive', '[0-9]+_[0-9]+', ['callIconNaviteData', 'hideIconNavite'], '0_100'],
    ['reportAdShow', AD_ID, [], 'ad-42'],
    ['reportAdClick', AD_ID, [], 'ad-42'],
    ['startDownload', AD_ID, [], 'ad-42'],
    ['reportAdclose', ANY, [], 'ad-42'],
    ['icon_reportAdShow', AD_ID, [], 'ad-7'],
    ['icon_reportAdClick', AD_ID, [], 'ad-7'],
    ['icon_startDownload', AD_ID, [], 'ad-7'],
    ['icon_reportAdclose', ANY, [], 'ad-7'],
    ['ADShowAlert', ANY, [], '获得金币200'],
    ['ADShowQuit', NOTHING, [], ''],
    ['onLogout', NOTHING, [], ''],
    ['ADShowMoreExciting', NOTHING, [], ''],
    ['onShowSideCardView', NOTHING, [], ''],
    ['onVibrateShort', NOTHING, [], ''],
    ['onVibrateLong', NOTHING, [], '']
  ];
  // The host's vocabulary that the game never sends.
  var unsent = [
    ['onAbPath', NOTHING, ['callAbPath'], ''],
    ['ADInterstitial', NOTHING, [], ''],
    ['ADShowNativeNt', NOTHING, [], ''],
    ['ADHideNative', NOTHING, ['hideNavite'], ''],
    ['ADShowTost', ANY, [], 'hello'],
    ['onInit', NOTHING, [], ''],
    ['onEnterGame', NOTHING, [], ''],
    ['PlayMusic', AUDIO, [], 'Sounds/bgm_true_0_0'],
    ['PlaySound', AUDIO, [], 'Sounds/shot_true_0_0'],
    ['OpenMusic', AUDIO, [], '_true_0_0'],
    ['OpenSound', AUDIO, [], '_false_0_0'],
    ['StopMusic', AUDIO, [], '_true_0_0'],
    ['StopSound', AUDIO, [], '_true_0_0'],
    ['PauseMusic', AUDIO, [], '_true_0_0'],
    ['PauseSound', AUDIO, [], '_true_0_0']
  ];
  // [method, form, takesText]
  var answers = [
    ['callMsg', '[\\s\\S]+', true],
    ['callFail', ANY, true],
    ['callChannel', '|\\{[\\s\\S]*\\}', true],
    ['callImgArr', '[0-9]+_QEL_([A-Za-z0-9+/]+={0,2})?', true],
    ['callYSVal', ANY, true],
    ['callAbPath', '|\\[[\\s\\S]*\\]', true],
    ['abMask', ANY, true],
    ['callAcceptOperate', 'Lucky bag rain|Random props', true],
    ['callNaviteData', '\\{[\\s\\S]*\\}', true],
    ['callIconNaviteData', '\\{[\\s\\S]*\\}', true],
    ['hideNavite', NOTHING, false],
    ['hideIconNavite', NOTHING, false],
    ['IconSetActive', ANY, true],
    ['callSHowPP', ANY, true],
    ['AdjustCanvasScalers', '|[0-9]+_[0-9]+', true]
  ];

  function command(row, sent) {
    return { method: row[0], form: row[1], answers: row[2], example: row[3], sent: sent };
  }
  var contract = {
    receiver: 'ClientIdeMessage',
    commands: commands.map(function (r) { return command(r, true); })
      .concat(unsent.map(function (r) { return command(r, false); })),
    answers: answers.map(function (r) { return { method: r[0], form: r[1], takesText: r[2] }; }),
    command: function (method) {
      return contract.commands.find(function (c) { return c.method === method; }) || null;
    },
    answer: function (method) {
      return contract.answers.find(function (a) { return a.method === method; }) || null;
    },
    fits: function (form, text) {
      return typeof text === 'string' && new RegExp('^(?:' + form + ')$').test(text);
    }
  };

  if (typeof module === 'object' && module.exports) module.exports = contract;
  else root.TankGameContract = contract;
})(typeof window !== 'undefined' ? window : globalThis);
