// Plays the sessions of browser_sessions.json on the web page in ENGINE, an
// engine of browser_engines.json, key by key, each in the mode whose point
// it is: opened from disk, the first session; from a static server on the
// loopback, the others of a keyboard; from that server in a phone's viewport
// (with touch where the engine's driver can give it), those of a phone's
// ways of entering text; with a screen reader, those for it. Compares what
// its terminal shows, and the exit status, with what a real terminal shows
// for the native program given the same keys; audits the page's
// accessibility at the first screen and after the sessions, and from disk,
// where the driver can take WebAssembly away before the page loads, checks
// that the page then says why it cannot play. The page must ask for nothing
// outside its folder, and raise no error. Served, it must play offline once
// its service worker has it, and take a new version only at New wallet; from
// disk, it must have no worker. Prints how long its first screen took.
// Every wait has a time limit, there to catch a hang.
// Usage: node browser_session.mjs ENGINE PAGE_DIR NATIVE_PROGRAM PYTHON NODE_MODULES SCREENSHOT CMAKE
// Each job is a module of its own beside this one: the engines' drivers,
// the ways of input, playing against the terminal's reference, the screen
// reader, and the page served, offline play and its next version.
import { readFile, rm } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { errorsAndRequests, openPage, watchErrors } from './browser_drivers.mjs';
import { give, gives, named, needs, ways } from './browser_input.mjs';
import { nextVersion, playInstalled, serve } from './browser_offline.mjs';
import { checkPhone } from './browser_phone.mjs';
import { endTold, playAtTerminal, playSession, screenText } from './browser_reference.mjs';
import { checkSpoken, startScreenReader } from './browser_screen_reader.mjs';
import { fail, waitFor } from './browser_waits.mjs';

const [engineName, pageDir, nativeProgram, python, modules, screenshot, cmake] = process.argv.slice(2);
const data = async (name) => JSON.parse(await readFile(new URL(name, import.meta.url), 'utf8'));
const [sessions, engines] = [await data('browser_sessions.json'), await data('browser_engines.json')];
const axeSource = await readFile(createRequire(join(modules, 'x')).resolve('axe-core/axe.min.js'), 'utf8');
const references = playAtTerminal(sessions, python, nativeProgram);
let screenReader = null;

// The accessibility rules of axe-core that the page breaks, as it is now,
// once a screen reader can find the dialogue: the terminal's rows stand in
// xterm.js's accessibility tree, and every screen here shows the menu. From
// disk, where the page's policy lets no script read a file, axe-core audits
// without reading the style sheets.
async function audit(page, mode) {
    await waitFor(page, () =>
        document.querySelector('.xterm-accessibility-tree')?.textContent.includes('1 - Water $0.50'),
    );
    await page.run(axeSource);
    const broken = await page.run(async () =>
        (await window.axe.run(document, { preload: location.protocol !== 'file:' })).violations.map(
            (v) => `${v.id} (${v.help}: ${v.nodes.map((n) => n.target).join(', ')})`,
        ),
    );
    (broken.length ? fail : console.log)(
        `${mode}: the dialogue in the accessibility tree; axe-core finds ${broken.length} accessibility rules broken ` +
            broken.join(', '),
    );
}

// Run in the page before its script: holds the program's compile back for a
// second and a half, as a slow machine or network would.
const holdCompile = () => {
    const held = (compile) => (program) =>
        new Promise((resolve) => setTimeout(resolve, 1500)).then(() => compile(program));
    WebAssembly.compile = held(WebAssembly.compile);
    WebAssembly.compileStreaming &&= held(WebAssembly.compileStreaming);
};
// Whether the program came as a file of its own, and whether inlined: served
// the first, from disk the second.
const programLoaded = () => [
    performance.getEntriesByType('resource').some(({ name }) => name.endsWith('/vending.wasm')),
    document.querySelector('script[src="vending-program.js"]') !== null,
];

// Whether a service worker has the page, which only a served page may have.
const hasWorker = () => navigator.serviceWorker?.getRegistration().then(Boolean, () => false) ?? false;

// Plays the sessions that PICK chooses, by their entry and index, on the page
// at URL, whose own files are those below FOLDER, as MODE says, in the
// viewport of DEVICE where given.
async function playAll(engine, { url, folder, mode, device, pick }) {
    const page = await openPage(engine, device, modules);
    try {
        await page.preload?.(watchErrors);
        await page.open(url);
        await waitFor(page, () => window.vending?.waits > 0);
        // How long the page took to show its first screen, by its clock from
        // the start of its loading.
        console.log(`${mode}: the first screen after ${Math.round(await page.run(() => performance.now()))} ms`);
        await (page.preload || page.run(watchErrors));
        await audit(page, mode);
        const played = [...sessions.entries()].filter(([index, session]) => pick(session, index));
        const heard = [];
        for (const [index, { name, keys, held }] of played) {
            const lacking = needs(keys, held).filter((need) => !engine.gives.includes(need));
            if (lacking.length) {
                const lacks = lacking.map((need) => gives[need]).join(', nor ');
                console.log(`${mode}, ${name}: not played, as ${engine.name}'s driver gives no ${lacks}`);
                continue;
            }
            // A screen reader hears the first screen of a new wallet, after
            // a run stopped and the status line said so: it keeps quiet about
            // text the same as the last it was given, such as the first
            // screen the page opened with.
            if (screenReader) {
                const from = screenReader.said.length;
                await page.press(named('Control+C'));
                await screenReader.speaks(await endTold(page), from);
            }
            const listener = screenReader && { ...screenReader, from: screenReader.said.length };
            if (held) {
                // The page opened anew, its keys given while the program loads.
                const release = await page.preload(holdCompile);
                await page.open(url);
                await release();
            } else if (index !== played[0][0] || listener) {
                await give(page, 'New wallet');
            }
            heard.push(await playSession(page, references[index], mode, listener));
        }
        // The last session's screen, to look at.
        await (device || page.screenshot(screenshot));
        if (screenReader) {
            await screenReader.stop();
            heard.forEach(([session, shown]) => checkSpoken(screenReader.said, session, shown));
        }
        await audit(page, `${mode}, after the sessions`);
        await (device && engine.gives.includes('viewport') && checkPhone(page, mode));
        const [errors, asked] = await errorsAndRequests(page);
        const outside = asked.filter((name) => !name.startsWith(folder) && !name.startsWith('data:'));
        const [worker, [file, inlined]] = [await page.run(hasWorker), await page.run(programLoaded)];
        const logged = page.logged?.().join('; ');
        const served = url.startsWith('http');
        const wrong = worker !== served || file !== served || inlined === served;
        (errors.length || logged || outside.length || wrong ? fail : console.log)(
            `${mode}: errors in the page: ${errors.join('; ') || 'none'}; in its console: ${logged || 'none'}; ` +
                `asked for outside its folder: ${outside.join(' ') || 'nothing'}; a service worker: ${worker}; ` +
                `the program as a file: ${file}, inlined: ${inlined}`,
        );
        // Once, from disk, where the driver runs a script before the page's.
        if (page.preload && !served) {
            await page.preload(() => delete window.WebAssembly);
            await page.open(url);
            await waitFor(page, () => document.getElementById('status').textContent.includes('WebAssembly'));
            const [said, [errors]] = [await page.run(screenText, null), await errorsAndRequests(page)];
            (said.includes('WebAssembly') && !errors.length ? console.log : fail)(
                `${mode}, without WebAssembly: the page says\n${said}\n` +
                    `errors in the page: ${errors.join('; ') || 'none'}`,
            );
        }
    } finally {
        await page.close();
    }
}

const started = Date.now();
// A wait that no limit above covers (a browser that never answers, say) ends
// the test well before ctest would, saying so; the lines printed until then
// tell where it stopped.
setTimeout(() => {
    fail('the browser test had not ended after 240 s');
    process.exit();
}, 240000).unref();
const engine = engines.find(({ name }) => name === engineName);
const server = await serve(pageDir);
const folder = pathToFileURL(pageDir).href + '/';
// Made while the other sessions play.
const next = engine.screenReader ? null : nextVersion(pageDir, modules, cmake);
// A phone's ways of entering text.
const byPhone = ({ keys }) => keys.some((key) => ways.test(key));
const fromDisk = { url: `${folder}index.html`, folder, mode: `${engine.name}, from disk` };
const fromServer = { url: server.url, folder: server.url };
try {
    if (engine.screenReader) {
        screenReader = await startScreenReader(screenshot.replace(/png$/, 'orca.log'));
        await playAll(engine, { ...fromDisk, pick: ({ spoken }) => spoken });
    } else {
        const keyboard = (session, index) => index > 0 && !byPhone(session);
        const phone = { device: engine.phone, pick: byPhone };
        await playAll(engine, { ...fromDisk, pick: (session, index) => index === 0 });
        await playAll(engine, { ...fromServer, mode: `${engine.name}, from a static server`, pick: keyboard });
        await playAll(engine, { ...fromServer, mode: `${engine.name}, on a phone, served`, ...phone });
        await playInstalled({ engine, pageDir, modules, server, next: await next, reference: references[0] });
    }
} catch (error) {
    fail(`${engine.name}: ${error.stack}`);
}
const made = await next?.catch(() => null);
await (made && rm(made, { recursive: true, force: true }));
console.log(`the browser test in ${engine.name} took ${((Date.now() - started) / 1000).toFixed(1)} s`);
// The server, and a browser that a failure left open, end with the test.
process.exit();
