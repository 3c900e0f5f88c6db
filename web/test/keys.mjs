// Key events as the browser gives them, for the tests that type: each helper gives the
// keydown/keyup events of one key (KeyboardEvent's fields that the page reads).
const kNumpad = 3;
const kLeft = 1;

function event(type, key, code, extra = {}) {
  return {
    type,
    key,
    code,
    location: 0,
    shiftKey: false,
    altKey: false,
    ctrlKey: false,
    metaKey: false,
    repeat: false,
    isComposing: false,
    ...extra,
  };
}

// A key pressed and released.
export function tap(key, code, extra = {}) {
  return [event('keydown', key, code, extra), event('keyup', key, code, extra)];
}

const kNamedCodes = {
  Enter: 'Enter',
  Backspace: 'Backspace',
  Escape: 'Escape',
  Home: 'Home',
  End: 'End',
  ArrowLeft: 'ArrowLeft',
  ArrowRight: 'ArrowRight',
};

// Text typed on the main keyboard; `{Name}` stands for a named key ({Enter}, {Home}, …).
export function typed(text) {
  const events = [];
  for (const part of text.split(/(\{[A-Za-z]+\})/)) {
    if (part === '') continue;
    const named = /^\{([A-Za-z]+)\}$/.exec(part);
    if (named) {
      events.push(...tap(named[1], kNamedCodes[named[1]]));
      continue;
    }
    for (const character of part) {
      const upper = character !== character.toLowerCase();
      events.push(...tap(character, 'Key', { shiftKey: upper }));
    }
  }
  return events;
}

export const keypadEnter = () => tap('Enter', 'NumpadEnter', { location: kNumpad });
export const ctrl = (letter) => tap(letter, `Key${letter.toUpperCase()}`, { ctrlKey: true });

// Alt held while keypad digits are pressed, then Alt released.
export function altKeypad(digits) {
  const altDown = event('keydown', 'Alt', 'AltLeft', { location: kLeft, altKey: true });
  const altUp = event('keyup', 'Alt', 'AltLeft', { location: kLeft });
  const keys = [...digits].flatMap((d) =>
    tap(d, `Numpad${d}`, { location: kNumpad, altKey: true }),
  );
  return [altDown, ...keys, altUp];
}
