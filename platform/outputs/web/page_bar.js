// The page's control bar (page.js): pause, sound, volume, the CRT look and fullscreen, the show's
// timeline with its parts marked (a click or a drag seeks), the time and the part's plain name,
// and the parts as a list to jump to. It comes over the bottom of the picture (below it, where
// the page has room there) at a mouse move, a tap or Tab, and goes after two seconds left
// alone, unless the pointer is on it, its list is open or it has the keyboard's focus; hidden,
// it takes no room. The timeline is the show's (pageShow, page_show.js) where the page has it.
'use strict';

var pageBar = (function () {
  const shownMs = 2000;
  const fadeMs = 300;
  const updateMs = 250;
  const seekStepMs = 10000;
  const icons = {
    pause: '<svg viewBox="0 0 16 16" aria-hidden="true"><path d="M3 2h3v12H3zM10 2h3v12h-3z"/></svg>',
    play: '<svg viewBox="0 0 16 16" aria-hidden="true"><path d="M4 2l10 6-10 6z"/></svg>',
    sound: '<svg viewBox="0 0 16 16" aria-hidden="true"><path d="M1 6h3l4-4v12l-4-4H1z"/>' +
           '<path d="M10 5q2 3 0 6M12 3q4 5 0 10" fill="none" stroke="currentColor" stroke-width="1.5"/></svg>',
    muted: '<svg viewBox="0 0 16 16" aria-hidden="true"><path d="M1 6h3l4-4v12l-4-4H1z"/>' +
           '<path d="M10 5l5 6M15 5l-5 6" stroke="currentColor" stroke-width="1.5"/></svg>',
    fullscreen: '<svg viewBox="0 0 16 16" aria-hidden="true"><path d="M1 1h5v2H3v3H1zM10 1h5v5h-2V3h-3zM1 10h2v3h3v2' +
                'H1zM13 10h2v5h-5v-2h3z"/></svg>',
  };

  let screen = null;
  let display = null;
  let bar = null;
  let timeline = null;
  let menu = null;
  let actions = null;
  let hideTimer = 0;
  let updateTimer = 0;
  let pointerOn = false;    // a mouse is over the bar
  let dragging = false;
  let previewMs = -1;       // where a drag on the timeline would seek to, -1: none
  let paused = false;       // as the show's state says (without the timeline)
  let muted = false;
  let listed = '';          // the parts the list was made for

  // The show's timeline, once it knows the show's length.
  function show() { return typeof pageShow !== 'undefined' && pageShow.lengthMs() > 0 ? pageShow : null; }
  function button(name) { return bar.querySelector('[data-do="' + name + '"]'); }
  function shown() { return !bar.hidden && !bar.classList.contains('fading'); }
  function menuOpen() { return !menu.hidden; }

  function minutes(ms) {
    const s = Math.max(0, Math.floor(ms / 1000));
    return Math.floor(s / 60) + ':' + String(s % 60).padStart(2, '0');
  }

  // The part playing at `ms`: its index in the show's parts, or -1.
  function partAt(parts, ms) {
    let at = -1;
    parts.forEach(function (p, i) { if (p.startMs <= ms) at = i; });
    return at;
  }

  function setButton(name, label, icon) {
    const b = button(name);
    if (b.getAttribute('aria-label') === label) return;
    b.setAttribute('aria-label', label);
    b.title = label;
    if (icon) b.innerHTML = icons[icon];
  }

  // The chapter marks and the list, made again only when the show's parts change.
  function listParts(parts, length) {
    const key = JSON.stringify(parts) + length;
    if (key === listed) return;
    listed = key;
    timeline.querySelectorAll('.mark').forEach(function (m) { m.remove(); });
    menu.textContent = '';
    parts.forEach(function (p, i) {
      const mark = document.createElement('div');
      mark.className = 'mark';
      mark.style.left = (100 * p.startMs / length) + '%';
      timeline.querySelector('.track').appendChild(mark);
      const item = document.createElement('button');
      item.setAttribute('role', 'menuitem');
      item.dataset.part = i;
      item.innerHTML = '<span></span><span></span>';
      item.firstChild.textContent = p.plainName;
      item.lastChild.textContent = minutes(p.startMs);
      menu.appendChild(item);
    });
  }

  // Everything the bar shows, from the show's state now.
  function update() {
    if (bar.hidden) return;
    place();  // the canvas follows the page's size a refresh after it changed
    const timed = show();
    const isPaused = timed ? timed.paused() : paused;
    setButton('pause', isPaused ? 'play' : 'pause', isPaused ? 'play' : 'pause');
    setButton('sound', muted ? 'sound on' : 'sound off', muted ? 'muted' : 'sound');
    button('crt').setAttribute('aria-pressed', actions.crtOn() ? 'true' : 'false');
    setButton('fullscreen', document.fullscreenElement ? 'leave fullscreen' : 'fullscreen', 'fullscreen');
    bar.classList.toggle('untimed', !timed);
    if (!timed) return;
    const parts = timed.parts();
    const length = Math.max(1, timed.lengthMs());
    listParts(parts, length);
    const ms = previewMs >= 0 ? previewMs : Math.min(length, timed.timeMs());
    const at = partAt(parts, ms);
    const name = at >= 0 ? parts[at].plainName : '';
    const share = 100 * ms / length + '%';
    timeline.querySelector('.played').style.width = share;
    timeline.querySelector('.thumb').style.left = share;
    bar.querySelector('.time').textContent = minutes(ms) + ' / ' + minutes(length);
    bar.querySelector('.part').textContent = name;
    timeline.setAttribute('aria-valuemax', String(Math.floor(length / 1000)));
    timeline.setAttribute('aria-valuenow', String(Math.floor(ms / 1000)));
    timeline.setAttribute('aria-valuetext', minutes(ms) + ' of ' + minutes(length) + (name ? ', ' + name : ''));
    menu.querySelectorAll('button').forEach(function (item, i) {
      if (i === at) item.setAttribute('aria-current', 'true');
      else item.removeAttribute('aria-current');
    });
  }

  // Over the picture's bottom, or just below the picture where the page has room for the bar.
  function place() {
    const picture = display.getBoundingClientRect();
    const page = screen.getBoundingClientRect();
    const below = page.bottom - picture.bottom;
    bar.style.left = (picture.left - page.left) + 'px';
    bar.style.width = picture.width + 'px';
    bar.style.bottom = (below >= bar.offsetHeight ? below - bar.offsetHeight : below) + 'px';
  }

  // The pointer that was on the bar may have been on a list that closed since.
  function keepShown() {
    return (pointerOn && bar.matches(':hover')) || dragging || menuOpen() || bar.contains(document.activeElement);
  }

  function hideLater() {
    clearTimeout(hideTimer);
    hideTimer = setTimeout(function () {
      if (keepShown()) {
        hideLater();
        return;
      }
      hide();
    }, shownMs);
  }

  function hide() {
    closeMenu();
    // Hidden, it gives the keys back to the show.
    if (bar.contains(document.activeElement)) document.activeElement.blur();
    clearTimeout(hideTimer);
    bar.classList.add('fading');
    screen.classList.remove('bar-shown');
    hideTimer = setTimeout(function () {
      bar.hidden = true;
      actions.covering(false);
      clearInterval(updateTimer);
      updateTimer = 0;
    }, fadeMs);
  }

  function reveal() {
    if (!actions.running()) return;
    clearTimeout(hideTimer);
    if (bar.hidden) actions.covering(true);
    bar.hidden = false;
    bar.classList.remove('fading');
    screen.classList.add('bar-shown');
    update();
    if (!updateTimer) updateTimer = setInterval(update, updateMs);
    hideLater();
  }

  function openMenu() {
    menu.hidden = false;
    button('chapters').setAttribute('aria-expanded', 'true');
    const current = menu.querySelector('[aria-current]') || menu.querySelector('button');
    if (current && bar.contains(document.activeElement)) current.focus();
  }

  function closeMenu() {
    if (menu.hidden) return;
    const focused = menu.contains(document.activeElement);
    menu.hidden = true;
    button('chapters').setAttribute('aria-expanded', 'false');
    if (focused) button('chapters').focus();
  }

  function act(name, target) {
    const timed = show();
    if (name === 'pause' && timed) timed.togglePause();
    else if (name === 'pause') actions.pause();
    else if (name === 'sound') actions.sound();
    else if (name === 'quieter' || name === 'louder') actions.volume(name === 'louder' ? 1 : -1);
    else if (name === 'crt') actions.crt();
    else if (name === 'fullscreen') actions.fullscreen();
    else if (name === 'chapters' && menuOpen()) closeMenu();
    else if (name === 'chapters') openMenu();
    else if (target.dataset.part !== undefined && timed) {
      closeMenu();
      timed.jumpToPart(Number(target.dataset.part));
    }
    update();
  }

  // The time under the pointer on the timeline.
  function timeAt(e) {
    const r = timeline.getBoundingClientRect();
    const share = Math.min(1, Math.max(0, (e.clientX - r.left) / Math.max(1, r.width)));
    return Math.round(share * show().lengthMs());
  }

  function onTimelineKey(e) {
    const timed = show();
    if (!timed) return;
    const steps = { ArrowLeft: -seekStepMs, ArrowDown: -seekStepMs, ArrowRight: seekStepMs, ArrowUp: seekStepMs };
    if (steps[e.code]) timed.seekBy(steps[e.code]);
    else if (e.code === 'PageDown' || e.code === 'PageUp') timed.jumpPart(e.code === 'PageDown' ? 1 : -1);
    else if (e.code === 'Home') timed.seekTo(0);
    else return;
    e.preventDefault();
    update();
  }

  function onMenuKey(e) {
    const items = Array.from(menu.querySelectorAll('button'));
    const at = items.indexOf(document.activeElement);
    if (e.code === 'ArrowDown' || e.code === 'ArrowUp') {
      const step = e.code === 'ArrowDown' ? 1 : items.length - 1;
      items[(Math.max(0, at) + step) % items.length].focus();
      e.preventDefault();
    }
  }

  function attachTimeline() {
    timeline.addEventListener('pointerdown', function (e) {
      if (!show() || e.button !== 0) return;
      dragging = true;
      timeline.setPointerCapture(e.pointerId);
      previewMs = timeAt(e);
      update();
    });
    timeline.addEventListener('pointermove', function (e) {
      if (!dragging) return;
      previewMs = timeAt(e);
      update();
    });
    // The show seeks once, where the drag ends: each seek runs the show up to its time.
    timeline.addEventListener('pointerup', function (e) {
      if (!dragging) return;
      dragging = false;
      const to = timeAt(e);
      previewMs = -1;
      timeline.blur();  // the keys stay the show's, as after a click on a button
      show().seekTo(to);
      update();
      hideLater();
    });
    timeline.addEventListener('pointercancel', function () {
      dragging = false;
      previewMs = -1;
      update();
    });
    timeline.addEventListener('keydown', onTimelineKey);
  }

  function attachBar() {
    bar.addEventListener('click', function (e) {
      e.stopPropagation();
      const target = e.target.closest && e.target.closest('button');
      if (!target || !actions.running()) return;
      act(target.dataset.do || '', target);
      // A button clicked with the mouse or a finger gives the keyboard back to the show.
      if (e.detail > 0 && !menu.contains(document.activeElement) && bar.contains(document.activeElement)) {
        document.activeElement.blur();
      }
      reveal();
    });
    bar.addEventListener('dblclick', function (e) { e.stopPropagation(); });
    bar.addEventListener('pointerup', function (e) { e.stopPropagation(); });
    bar.addEventListener('pointerenter', function (e) { if (e.pointerType === 'mouse') pointerOn = true; });
    bar.addEventListener('pointerleave', function (e) {
      if (e.pointerType !== 'mouse') return;
      pointerOn = false;
      hideLater();
    });
    bar.addEventListener('focusout', function () { if (shown()) hideLater(); });
    menu.addEventListener('keydown', onMenuKey);
  }

  return {
    // The page (`page`), the canvas, the bar's element and what its buttons do: {running(),
    // pause(), sound(), volume(step), crt(), crtOn(), fullscreen()}; and covering(up), told when
    // the bar comes up over the picture and when it has gone (the show's own bar keeps away).
    attach: function (page, canvas, element, todo) {
      screen = page;
      display = canvas;
      bar = element;
      timeline = bar.querySelector('#timeline');
      menu = bar.querySelector('#chapters');
      actions = todo;
      if (!document.fullscreenEnabled) button('fullscreen').hidden = true;
      attachTimeline();
      attachBar();
      screen.addEventListener('pointermove', function (e) {
        if (e.pointerType === 'mouse' && (e.movementX || e.movementY || bar.hidden)) reveal();
      });
      // A tap on the picture brings the bar up, or takes it away.
      screen.addEventListener('pointerup', function (e) {
        if (e.pointerType !== 'touch') return;
        if (shown()) hide();
        else reveal();
      });
      screen.addEventListener('click', function () { if (menuOpen()) closeMenu(); });
      document.addEventListener('fullscreenchange', update);
      if (typeof pageShow !== 'undefined' && pageShow.onChange) pageShow.onChange(update);
    },
    // Whether a key is the bar's, not the show's: Tab brings the bar up and into the keyboard's
    // focus; while it has the focus, the keys that work its controls, and Escape leaves it.
    takesKey: function (e) {
      if (!actions.running() || e.ctrlKey || e.altKey || e.metaKey) return false;
      const inside = bar.contains(document.activeElement);
      if (e.code === 'Tab') {
        reveal();
        if (!inside) {
          e.preventDefault();
          bar.querySelector('.row button:not([hidden])').focus();
        }
        return true;
      }
      if (!inside) return false;
      if (e.code === 'Escape') {
        e.preventDefault();
        if (menuOpen()) closeMenu();
        else document.activeElement.blur();
        return true;
      }
      reveal();
      return ['Enter', 'NumpadEnter', 'Space', 'ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'Home', 'End',
              'PageUp', 'PageDown'].indexOf(e.code) >= 0;
    },
    // What the port's keys have made of the show (page.js's setState).
    setState: function (state) {
      paused = /\bpaused\b/.test(state);
      muted = /\bmuted\b/.test(state);
      update();
    },
    shown: shown,
  };
})();
