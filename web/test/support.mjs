// What the web tests share: the folders, the programs and the runs through pipes.
import { execFileSync, spawn } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { dirname, join } from 'node:path';

export const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const webBuild = process.env.WEB_BUILD ?? join(root, 'build-web');
export const linuxProgram = process.env.NEWTON_CALC ?? join(root, 'build', 'newton-calc');
export const nodeRunner = join(webBuild, 'newton-calc.mjs');

// The inputs of the whole-program pipe tests (tests/program/*_test.cpp) as literals: the
// input of RunProgram(...), the second field of a case (SomeCase{"Name", input, ...}), the
// first field of a table entry when it holds a line end; and the empty input. Decoded from
// their escapes as printf %b does, the way the Windows build's comparison reads them.
export function transcriptInputs() {
  const literal = String.raw`"(?:[^"\\]|\\.)*"`;
  const literals = String.raw`(?:${literal}[ \n]*)+`;
  const lineLiteral = String.raw`"(?:[^"\\]|\\.)*\\n(?:[^"\\]|\\.)*"`;
  const uses = new RegExp(
    String.raw`RunProgram\((${literals})[,)]|Case\{"[A-Za-z0-9]+",[ \n]*(${literals}),|\n *\{(${lineLiteral}),`,
    'g',
  );
  const folder = join(root, 'tests', 'program');
  const escaped = new Set(['']);
  for (const file of readdirSync(folder)
    .filter((f) => f.endsWith('_test.cpp'))
    .sort()) {
    const text = readFileSync(join(folder, file), 'utf8');
    for (const match of text.matchAll(uses)) {
      const use = match[1] ?? match[2] ?? match[3];
      const pieces = use.match(new RegExp(literal, 'g')).map((piece) => piece.slice(1, -1));
      escaped.add(pieces.join(''));
    }
  }
  return [...escaped].map((line) => ({
    escaped: line,
    bytes: execFileSync('printf', ['%b', line]),
  }));
}

// Runs a program with `input` on a pipe; resolves to its output bytes and exit code.
export function runThroughPipes(command, args, input) {
  return new Promise((resolve, reject) => {
    const child = spawn(command, args, { stdio: ['pipe', 'pipe', 'inherit'] });
    const chunks = [];
    child.stdout.on('data', (chunk) => chunks.push(chunk));
    child.on('error', reject);
    child.on('close', (code) => resolve({ output: Buffer.concat(chunks), exitCode: code }));
    child.stdin.on('error', () => {}); // a program that ends before reading all of it
    child.stdin.end(input);
  });
}

// The report's 8-digit addresses differ between builds; everything else may not.
export function withoutAddresses(bytes) {
  return bytes.toString('latin1').replace(/\$[0-9A-F]{8}/g, '$XXXXXXXX');
}

// The example session's screen rows: x 1, a from 1 by 0.5, 3 rows.
export const kExampleAnswers = ['1', '1', '0.5', '3'];
export const kExampleRows = [
  'Введите следующие значения:',
  '     x  = 1',
  ' aNach  = 1',
  ' da_shag= 0.5',
  ' аN= 3',
  'Результат вычисления по Ньютону: b= 1.31597377779629E+000',
  'a= 1.00000000000000E+000   y= 2.32249570159024E+000',
  'a= 1.50000000000000E+000   y= 2.82249570159024E+000',
  'a= 2.00000000000000E+000   y= 3.32249570159024E+000',
  ' Для выхода из программы нажмите клавишу Enter',
];

// Debian's headless Chromium as the tests and the benchmark start it: no background
// connections (the machine's network is closed), no sandbox only when running as root.
export const kChromiumLaunch = {
  browser: 'chrome',
  executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
  args: [
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
  ],
};
