// The keys as the show takes them from the page (page.js): each key by SDL's scan code (the
// USB usage number) and key code, with SDL's modifier bits, as SDL's own keyboard gives them;
// the program says which of them are control keys.
'use strict';

var pageKeys = (function () {
  // KeyboardEvent.code to SDL's scan codes (the USB usage numbers), which the show's keyboard
  // maps to the PC's (platform/keys/sdl_keys.cpp).
  const scancodes = (function () {
    const map = {
      Enter: 40, Escape: 41, Backspace: 42, Tab: 43, Space: 44, Minus: 45, Equal: 46, BracketLeft: 47,
      BracketRight: 48, Backslash: 49, Semicolon: 51, Quote: 52, Backquote: 53, Comma: 54, Period: 55,
      Slash: 56, CapsLock: 57, ScrollLock: 71, Pause: 72, Insert: 73, Home: 74, PageUp: 75, Delete: 76, End: 77,
      PageDown: 78, ArrowRight: 79, ArrowLeft: 80, ArrowDown: 81, ArrowUp: 82, NumLock: 83,
      NumpadDivide: 84, NumpadMultiply: 85, NumpadSubtract: 86, NumpadAdd: 87, NumpadEnter: 88,
      Numpad0: 98, NumpadDecimal: 99, IntlBackslash: 100, ContextMenu: 101, ControlLeft: 224,
      ShiftLeft: 225, AltLeft: 226, MetaLeft: 227, ControlRight: 228, ShiftRight: 229, AltRight: 230,
      MetaRight: 231,
    };
    for (let i = 0; i < 26; ++i) map['Key' + String.fromCharCode(65 + i)] = 4 + i;
    for (let i = 1; i <= 9; ++i) map['Digit' + i] = 29 + i;
    map.Digit0 = 39;
    for (let i = 1; i <= 12; ++i) map['F' + i] = 57 + i;
    for (let i = 1; i <= 9; ++i) map['Numpad' + i] = 88 + i;
    return map;
  })();

  // SDL's key code of the key that was pressed: the character it types, or its scan code.
  function sdlKeycode(e) {
    if (e.key && e.key.length === 1) return e.key.toLowerCase().codePointAt(0);
    return (scancodes[e.code] || 0) | 0x40000000;
  }

  function sdlModifiers(e) {
    return (e.shiftKey ? 0x1 : 0) | (e.ctrlKey ? 0x40 : 0) | (e.altKey ? 0x100 : 0) | (e.metaKey ? 0x400 : 0);
  }

  // Which press is a control key is the program's one table's (platform/keys/control_keys.cpp):
  // it answers with a control's number, named here as it names it.
  const controlNames = [];
  let program = null;
  function controlName(control) {
    if (!control) return null;
    if (!controlNames[control]) controlNames[control] = program.UTF8ToString(program._web_control_key_name(control));
    return controlNames[control];
  }

  return {
    scancodes: scancodes, sdlKeycode: sdlKeycode, sdlModifiers: sdlModifiers, controlName: controlName,
    attach: function (module) { program = module; },
  };
})();
