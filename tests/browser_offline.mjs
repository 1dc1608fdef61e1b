// The page served, offline play and the next version, for the browser test.
import { execFile } from 'node:child_process';
import { cp, mkdtemp, readFile, writeFile } from 'node:fs/promises';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, join, normalize } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { gzipSync } from 'node:zlib';
import { errorsAndRequests, openPage, watchErrors } from './browser_drivers.mjs';
import { give } from './browser_input.mjs';
import { playSession, screenText } from './browser_reference.mjs';
import { fail, until, waitFor } from './browser_waits.mjs';

// The page's folder as any static host serves it, below a folder of its
// own: its address, and ways to stop serving it and to serve the folder of
// its next version at the same address.
const types = {
    html: 'text/html',
    js: 'text/javascript',
    css: 'text/css',
    svg: 'image/svg+xml',
    png: 'image/png',
    webmanifest: 'application/manifest+json',
    wasm: 'application/wasm',
    map: 'application/json',
};
export async function serve(pageDir) {
    let root = pageDir;
    const server = createServer(async (request, response) => {
        const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
        try {
            // Nothing outside the page's own folder, which readFile refuses.
            const body = await readFile(
                path.startsWith('/vending/') ? join(root, path.slice('/vending/'.length) || 'index.html') : '',
            );
            const type = types[path.split('.').pop()];
            response.writeHead(200, type ? { 'Content-Type': type } : {}).end(body);
        } catch {
            response.writeHead(404).end();
        }
    });
    let port = 0;
    const listen = () => new Promise((resolve) => server.listen(port, '127.0.0.1', resolve));
    await listen();
    port = server.address().port;
    return {
        url: `http://127.0.0.1:${port}/vending/`,
        stop: () =>
            new Promise((resolve) => {
                server.close(resolve);
                server.closeAllConnections();
            }),
        serveFrom: (folder) => {
            root = folder;
            return listen();
        },
    };
}

// The page's next version: one file changed, and its worker made again by
// the build's own script.
export async function nextVersion(pageDir, modules, cmake) {
    const next = await mkdtemp(join(tmpdir(), 'vending-next-'));
    await cp(pageDir, next, { recursive: true });
    const index = join(next, 'index.html');
    const changed = (await readFile(index, 'utf8')).replace('</head>', '<meta name="version" content="next">\n</head>');
    await writeFile(index, changed);
    const script = fileURLToPath(new URL('../web/service_worker.cmake', import.meta.url));
    const definitions = [`-DPAGE=${next}`, `-DNODE=${process.execPath}`, `-DPACKAGES=${dirname(modules)}`];
    await promisify(execFile)(cmake, [...definitions, '-P', script], { timeout: 60000 });
    return next;
}

// Every address that the page's caches hold.
const cachedAddresses = async () => {
    const addresses = [];
    for (const name of await caches.keys()) {
        addresses.push(...(await (await caches.open(name)).keys()).map(({ url }) => url));
    }
    return addresses;
};
const cachedPage = (addresses) => addresses.find((address) => /\/index\.html\?/.test(address));
const isNextVersion = () => document.querySelector('meta[name=version]') !== null && window.vending?.waits > 0;

// Chromium's own verdict on installing the page, and the icons it takes.
async function checkInstallable(page, mode) {
    const [refusals, { errors, data }] = await page.manifest();
    const icons = JSON.parse(data || '{}').icons?.map(({ src, sizes, purpose }) => `${src} ${sizes} ${purpose}`);
    (refusals.length || errors.length || !icons?.length ? fail : console.log)(
        `${mode}: Chromium's installability errors: ${refusals.join(', ') || 'none'}; ` +
            `the manifest's: ${errors.map(({ message }) => message).join(', ') || 'none'}; icons: ${icons}`,
    );
}

// What the worker caches, itself included, stays under 200 KB gzipped.
async function checkCached(page, mode, pageDir) {
    const cached = await page.run(cachedAddresses);
    const files = [
        ...cached.map((address) => new URL(address).pathname.slice('/vending/'.length)),
        'service-worker.js',
    ];
    const sizes = await Promise.all(files.map(async (file) => gzipSync(await readFile(join(pageDir, file))).length));
    const size = sizes.reduce((sum, bytes) => sum + bytes, 0);
    (size < 200000 && cachedPage(cached) ? console.log : fail)(
        `${mode}: the worker caches ${files.join(', ')}: ${size} bytes gzipped, itself included`,
    );
    return cached;
}

// Answered by the worker, the page has the browser read the program as it
// reads the page, by a preload, rather than only once its first script asks.
async function checkProgramPreloaded(page, mode) {
    const readers = await page.run(() =>
        performance
            .getEntriesByType('resource')
            .filter(({ name }) => name.endsWith('/vending.wasm'))
            .map(({ initiatorType }) => initiatorType),
    );
    (readers.includes('link') ? console.log : fail)(`${mode}: the program read by ${readers.join(' and ')}`);
}

// The next version, served while a session is under way, waits: the session
// goes on as it was, and the status line says that a new version is ready.
// New wallet plays it, and the old version's page is gone from the cache.
async function playNextVersion(page, mode, { server, next, reference }, cached) {
    await give(page, 'New wallet');
    const waits = await page.run(() => window.vending.waits);
    await give(page, '3');
    await give(page, 'Enter');
    await waitFor(page, (w) => window.vending.waits > w, waits);
    await page.run(() => (window.untouched = true));
    const screen = await page.run(screenText, null);
    await server.serveFrom(next);
    await page.run(() => navigator.serviceWorker.getRegistration().then((registration) => registration.update()));
    await waitFor(page, () => document.getElementById('status').textContent.includes('A new version is ready'));
    const [untouched, after] = [await page.run(() => window.untouched), await page.run(screenText, null)];
    (untouched && after === screen ? console.log : fail)(
        `${mode}: the next version is ready; the session under way kept: ${untouched}, unchanged: ${after === screen}`,
    );
    await page.click('#new-wallet');
    await until(() => page.run(isNextVersion).catch(() => false), 'New wallet to play the next version');
    await (page.preload || page.run(watchErrors));
    await playSession(page, reference, `${mode}, New wallet, the next version`);
    const now = await page.run(cachedAddresses);
    const gone = cachedPage(now) && !now.includes(cachedPage(cached));
    (gone ? console.log : fail)(`${mode}: the old version's page is gone from the cache: ${gone}`);
}

// Served and visited once, the page plays with the server stopped, reloaded
// and at its address with a query string, as a home screen may open it, and
// takes its next version as above. TEST gives the ENGINE, the PAGEDIR and
// the npm packages' MODULES, the SERVER, the NEXT version's folder, and the
// REFERENCE of the session played.
export async function playInstalled(test) {
    const { engine, pageDir, modules, server, reference } = test;
    const mode = `${engine.name}, served and visited once`;
    const page = await openPage(engine, undefined, modules);
    const opened = async (open) => {
        await open();
        await (page.preload || page.run(watchErrors));
        await waitFor(page, () => window.vending?.waits > 0);
    };
    try {
        await page.preload?.(watchErrors);
        await opened(() => page.open(server.url));
        await waitFor(page, () => Boolean(navigator.serviceWorker?.controller));
        await (engine.gives.includes('manifest') && checkInstallable(page, mode));
        const cached = await checkCached(page, mode, pageDir);
        await server.stop();
        await opened(() => page.reload());
        await checkProgramPreloaded(page, mode);
        await playSession(page, reference, `${mode}, the server stopped, reloaded`);
        await opened(() => page.open(`${server.url}?source=home-screen`));
        await playSession(page, reference, `${mode}, the server stopped, opened with a query string`);
        await playNextVersion(page, mode, test, cached);
        const [errors] = await errorsAndRequests(page);
        (errors.length ? fail : console.log)(`${mode}: errors in the page: ${errors.join('; ') || 'none'}`);
    } finally {
        await page.close();
    }
}
