// Browser key events as the key reports of a terminal with the progressive keyboard
// enhancement (every key as an escape code, with event types and associated text), which
// the module's key decoder understands: presses, repeats and releases, modifier keys on
// their own, keypad keys by position. So the page gives the line editor what no plain
// terminal input can: keypad Enter apart from Ctrl+J, and the Alt + keypad composition.
//
//   CSI code ; mods[:event] ; text u     keys with a code point (or a private-use code)
//   CSI 1 ; mods[:event] A B C D H F     the cursor keys, Home and End
//   CSI n ; mods[:event] ~               Insert, Delete, Page Up/Down, F5..F12
//   CSI 1 ; mods[:event] P Q R S         F1..F4
// mods is 1 + Shift 1 + Alt 2 + Ctrl 4 + Super 8; event is 1 press, 2 repeat, 3 release.

const kCsi = '\x1b[';
const kNumpad = 3; // KeyboardEvent.DOM_KEY_LOCATION_NUMPAD

// Keys named by their DOM key value.
const kNamedCodes = {
  Enter: 13,
  Escape: 27,
  Tab: 9,
  Backspace: 127,
  CapsLock: 57358,
  ScrollLock: 57359,
  NumLock: 57360,
  AltGraph: 57453,
};
// Modifier keys by their DOM code (left and right are different keys).
const kModifierCodes = {
  ShiftLeft: 57441,
  ControlLeft: 57442,
  AltLeft: 57443,
  MetaLeft: 57444,
  ShiftRight: 57447,
  ControlRight: 57448,
  AltRight: 57449,
  MetaRight: 57450,
};
// The keypad by position: digits and operators with Num Lock on, the editing keys with it off.
const kKeypadDigit0 = 57399;
const kKeypadOperators = {
  NumpadDecimal: 57409,
  NumpadDivide: 57410,
  NumpadMultiply: 57411,
  NumpadSubtract: 57412,
  NumpadAdd: 57413,
  NumpadEnter: 57414,
  NumpadEqual: 57415,
};
const kKeypadEditing = {
  ArrowLeft: 57417,
  ArrowRight: 57418,
  ArrowUp: 57419,
  ArrowDown: 57420,
  PageUp: 57421,
  PageDown: 57422,
  Home: 57423,
  End: 57424,
  Insert: 57425,
  Delete: 57426,
  Clear: 57427,
};
// Legacy forms of the cursor block and the function keys.
const kLetterFinal = {
  ArrowUp: 'A',
  ArrowDown: 'B',
  ArrowRight: 'C',
  ArrowLeft: 'D',
  Home: 'H',
  End: 'F',
  F1: 'P',
  F2: 'Q',
  F3: 'R',
  F4: 'S',
};
const kTildeNumber = {
  Insert: 2,
  Delete: 3,
  PageUp: 5,
  PageDown: 6,
  F5: 15,
  F6: 17,
  F7: 18,
  F8: 19,
  F9: 20,
  F10: 21,
  F11: 23,
  F12: 24,
};

function modifiersOf(ev) {
  return (
    1 + (ev.shiftKey ? 1 : 0) + (ev.altKey ? 2 : 0) + (ev.ctrlKey ? 4 : 0) + (ev.metaKey ? 8 : 0)
  );
}

function eventTypeOf(ev) {
  if (ev.type === 'keyup') return 3;
  return ev.repeat ? 2 : 1;
}

// "mods[:event]", or '' where both are the defaults and `omit` allows it.
function modsField(mods, event, omit) {
  if (event !== 1) return `${mods}:${event}`;
  return mods === 1 && omit ? '' : `${mods}`;
}

function codeOf(ev) {
  if (ev.location === kNumpad) {
    if (/^Numpad[0-9]$/.test(ev.code) && /^[0-9]$/.test(ev.key)) {
      return kKeypadDigit0 + Number(ev.key);
    }
    if (ev.key in kKeypadEditing) return kKeypadEditing[ev.key];
    if (ev.code in kKeypadOperators) return kKeypadOperators[ev.code];
  }
  if (ev.code in kModifierCodes) return kModifierCodes[ev.code];
  if (ev.key in kNamedCodes) return kNamedCodes[ev.key];
  if ([...ev.key].length === 1) return ev.key.toLowerCase().codePointAt(0);
  return null;
}

// The report of one keydown or keyup event; null for a key that reports nothing (a dead
// key, a key of an input method's composition, an unknown key).
export function encodeKey(ev) {
  if (ev.isComposing || ev.key === 'Process' || ev.key === 'Dead') return null;
  const mods = modifiersOf(ev);
  const event = eventTypeOf(ev);
  if (ev.location !== kNumpad || !(ev.key in kKeypadEditing)) {
    if (ev.key in kLetterFinal) {
      const field = modsField(mods, event, true);
      return `${kCsi}${field ? `1;${field}` : ''}${kLetterFinal[ev.key]}`;
    }
    if (ev.key in kTildeNumber) {
      const field = modsField(mods, event, true);
      return `${kCsi}${kTildeNumber[ev.key]}${field ? `;${field}` : ''}~`;
    }
  }
  const code = codeOf(ev);
  if (code === null) return null;
  // Text goes with presses and repeats of keys that type it without Ctrl, Alt or Super.
  const typesText =
    event !== 3 && [...ev.key].length === 1 && !ev.ctrlKey && !ev.altKey && !ev.metaKey;
  const text = typesText ? ev.key.codePointAt(0) : 0;
  if (text !== 0 && text !== code)
    return `${kCsi}${code};${modsField(mods, event, false)};${text}u`;
  const field = modsField(mods, event, true);
  return `${kCsi}${code}${field ? `;${field}` : ''}u`;
}
