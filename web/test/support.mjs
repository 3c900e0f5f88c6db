// What the web tests share: the folders, the programs and the runs through pipes.
import { execFileSync, spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { dirname, join } from 'node:path';

export const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const webBuild = process.env.WEB_BUILD ?? join(root, 'build-web');
export const linuxProgram = process.env.NEWTON_CALC ?? join(root, 'build', 'newton-calc');
export const nodeRunner = join(webBuild, 'newton-calc.mjs');

// The inputs of the whole-program pipe tests that every build runs, decoded from their
// printf escapes.
export function transcriptInputs() {
  const file = join(root, 'tests', 'platform', 'win32', 'transcript_inputs.txt');
  return readFileSync(file, 'utf8')
    .split('\n')
    .filter((line) => line !== '' && !line.startsWith('#'))
    .map((line) => ({ escaped: line, bytes: execFileSync('printf', [line]) }));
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
