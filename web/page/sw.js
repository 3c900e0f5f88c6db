// Offline use: every file of the page is cached at install and served from the cache
// first, so the calculator runs without a network once it has been loaded.
const kCache = 'newton-calc-1';
const kFiles = [
  './',
  'index.html',
  'page.js',
  'key_encoding.js',
  'style.css',
  'manifest.webmanifest',
  'icon.svg',
  'newton-calc.wasm',
  'newton-calc-asyncify.wasm',
  'host/run_module.js',
  'host/traps.js',
  'host/terminal_io.js',
  'host/wasi_host.js',
  'xterm/xterm.mjs',
  'xterm/xterm.css',
];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles)));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter((n) => n !== kCache).map((n) => caches.delete(n)))),
  );
});

self.addEventListener('fetch', (event) => {
  event.respondWith(caches.match(event.request).then((hit) => hit ?? fetch(event.request)));
});
