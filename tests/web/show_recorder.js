// A timeline for the control bar's test, in place of the show's (pageShow), whose page's side
// it keeps: it stands at 0:30 of demo-vga's show, and keeps every call the bar makes in `calls`.
window.pageShow = (function () {
  const parts = pageAddress.readShow(Module, true).parts;
  const length = pageAddress.readShow(Module, true).lengthMs;
  let paused = false;
  const calls = [];
  function keep(name) {
    return function (value) { calls.push([name, value === undefined ? null : value]); };
  }
  return Object.assign({}, pageShow, {
    calls: calls,
    seekBy: keep('seekBy'),
    seekTo: keep('seekTo'),
    jumpPart: keep('jumpPart'),
    jumpToPart: keep('jumpToPart'),
    togglePause: function () { paused = !paused; calls.push(['togglePause', null]); },
    paused: function () { return paused; },
    timeMs: function () { return 30000; },
    lengthMs: function () { return length; },
    parts: function () { return parts; },
    onChange: function () {},
  });
})();
