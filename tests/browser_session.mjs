// Plays the sessions of browser_sessions.json on the web page in ENGINE, an
// engine of browser_engines.json, key by key: opened from disk, from a static
// server on the loopback, and from that server in a phone's viewport (with
// touch where the engine's driver can give it). Compares what its terminal
// shows, and the exit status, with what a real terminal shows for the native
// program given the same keys; audits the page's accessibility at the first
// screen and after the sessions, and where the driver can take WebAssembly
// away before the page loads, checks that the page then says why it cannot
// play. The page must ask for nothing outside its folder, and raise no error.
// Served, it must play offline once its service worker has it, and take a
// new version only at New wallet; from disk, it must have no worker. Prints
// how long its first screen took. Every wait has a time limit, there to
// catch a hang.
// Usage: node browser_session.mjs ENGINE PAGE_DIR NATIVE_PROGRAM PYTHON NODE_MODULES SCREENSHOT CMAKE
import { execFile, execFileSync, spawn } from 'node:child_process';
import { promisify } from 'node:util';
import { gzipSync } from 'node:zlib';
import { cp, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import { dirname, join, normalize } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const [engineName, pageDir, nativeProgram, python, modules, screenshot, cmake] = process.argv.slice(2);
const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(join(modules, 'x'));
const data = async (name) => JSON.parse(await readFile(join(here, name), 'utf8'));
const [sessions, engines] = [await data('browser_sessions.json'), await data('browser_engines.json')];
const { keys: terminalKeys } = await data('../web/line_discipline.json');
const axeSource = await readFile(require.resolve('axe-core/axe.min.js'), 'utf8');
const limit = 30000;
// How long a screen reader is given to speak an answer.
const answerTime = 4000;
const delay = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const fail = (message) => console.error(message) ?? (process.exitCode = 1);
// Ends the process group of PID, should it still be there.
const killGroup = (pid, signal) => {
    try {
        process.kill(-pid, signal);
    } catch {
        /* ended already */
    }
};

// Waits until CHECK gives a true value, or fails, naming WHAT, once the time
// limit is over; WAITFOR, until CONDITION, run in the page with ARGUMENT, holds.
async function until(check, what) {
    for (const deadline = Date.now() + limit; !(await check()); await delay(20)) {
        if (Date.now() > deadline) {
            throw new Error(`timed out waiting for ${what}`);
        }
    }
}
const waitFor = (page, condition, argument) => until(() => page.run(condition, argument), condition);

// Each driver opens the engine's browser and gives the page as the test uses
// it. Key names are those of browser_sessions.json, with modifiers before a +.
const drivers = {
    // Chromium through its DevTools protocol, Firefox through WebDriver BiDi.
    async puppeteer(engine, device) {
        const executablePath = execFileSync('sh', ['-c', `command -v ${engine.command}`])
            .toString()
            .trim();
        const browser = await require('puppeteer-core').launch({
            ...engine,
            headless: !engine.screenReader,
            executablePath,
            timeout: 30000,
            protocolTimeout: 30000,
        });
        // Stopped, should the test end first, by this handler: puppeteer's
        // own passes over every other browser in its list, as each one it
        // kills leaves the list. A browser still starting is left to it.
        process.on('exit', () => killGroup(browser.process().pid, 'SIGKILL'));
        const page = await browser.newPage();
        const logged = [];
        page.on('console', (message) => ['error', 'warn'].includes(message.type()) && logged.push(message.text()));
        // Firefox before 141 lacks the screen orientation override that
        // puppeteer sends with a viewport, which it sets all the same.
        await page
            .setViewport(device ?? { width: 1280, height: 800 })
            .catch((error) => error.message.includes('setScreenOrientationOverride') || Promise.reject(error));
        // Chromium's DevTools protocol, for what its entry gives.
        const cdp = engine.browser === 'chrome' && (await page.createCDPSession());
        const protocol = (method, parameters) => cdp.send(method, parameters);
        return {
            open: (url) => page.goto(url, { timeout: limit }),
            reload: () => page.reload({ timeout: limit }),
            run: (script, ...args) => page.evaluate(script, ...args),
            press: async ([modifier, name]) => {
                await (modifier && page.keyboard.down(modifier));
                await page.keyboard.press(name.length === 1 ? name.toLowerCase() : name);
                await (modifier && page.keyboard.up(modifier));
            },
            type: (text) => page.keyboard.type(text),
            // Twice, the second click within a few milliseconds of the first.
            click: async (selector, twice) => {
                if (!device?.hasTouch) {
                    return page.click(selector, { count: twice ? 2 : 1 });
                }
                await page.tap(selector);
                await (twice && page.tap(selector));
            },
            preload: async (script) => {
                const { identifier } = await page.evaluateOnNewDocument(script);
                return () => page.removeScriptToEvaluateOnNewDocument(identifier);
            },
            // Chromium's own input, as a phone's keyboard or an input method
            // gives it, through its DevTools protocol.
            input: (method, parameters) => protocol(`Input.${method}`, parameters),
            // Its own verdict on installing the page.
            manifest: async () => [
                (await protocol('Page.getInstallabilityErrors')).installabilityErrors.map(({ errorId }) => errorId),
                await protocol('Page.getAppManifest'),
            ],
            screenshot: (path) => page.screenshot({ path }),
            // The errors and warnings in its console.
            logged: () => logged,
            close: () => browser.close(),
        };
    },
    // WebKit through WebKitWebDriver, WebDriver's classic protocol, which
    // starts it on a display of its own.
    async webdriver(engine, device) {
        const { Builder, Key } = require('selenium-webdriver');
        // A port free on the loopback, for its service.
        const port = await new Promise((resolve) =>
            createServer().listen(0, '127.0.0.1', function () {
                resolve(this.address().port);
                this.close();
            }),
        );
        const service = spawn('xvfb-run', ['-a', engine.command, `--port=${port}`], {
            detached: true,
            stdio: 'ignore',
        });
        // Stopped with the page, or should a failure come first, with the test.
        const stop = () => killGroup(service.pid);
        process.on('exit', stop);
        await until(() => fetch(`http://127.0.0.1:${port}/status`).catch(() => null), engine.command);
        const driver = await new Builder().usingServer(`http://127.0.0.1:${port}`).forBrowser('MiniBrowser').build();
        await driver
            .manage()
            .window()
            .setRect(device ?? { width: 1280, height: 800 });
        // ArrowLeft as ARROW_LEFT, and so on; a character as it is.
        const constant = (name) => name.replace(/(?<=[a-z])(?=[A-Z])/g, '_').toUpperCase();
        const key = (name) => (name === 'Backspace' ? Key.BACK_SPACE : (Key[constant(name)] ?? name));
        return {
            open: (url) => driver.get(url),
            reload: () => driver.navigate().refresh(),
            run: (script, ...args) => driver.executeScript(script, ...args),
            press: ([modifier, name]) => {
                const actions = driver.actions();
                return (
                    modifier
                        ? actions.keyDown(key(modifier)).sendKeys(key(name)).keyUp(key(modifier))
                        : actions.sendKeys(key(name))
                ).perform();
            },
            type: (text) => driver.actions().sendKeys(text).perform(),
            click: async (selector, twice) => {
                const button = await driver.findElement({ css: selector });
                await (twice ? driver.actions().doubleClick(button).perform() : button.click());
            },
            screenshot: async (path) => writeFile(path, await driver.takeScreenshot(), 'base64'),
            close: () => driver.quit().finally(stop),
        };
    },
};

// A key of a session is a key name of the line discipline's table, a text
// typed key by key, "New wallet" (or "New wallet twice", two clicks within a
// few milliseconds), or a text that arrives in another way: "paste:" copied
// with Ctrl+C from a field of its own, then pasted with Ctrl+V; and where the
// engine gives its own input: "menu-paste:" so copied, then pasted by the
// browser's paste command with no key of its own, as a context menu's or a
// phone's Paste gives it; "insert:" by input events alone, as a keyboard's
// suggestion, voice typing or clipboard gives it; "compose:" as an input
// method's composition; "ime:" each character after a key down of code 229,
// as a phone keyboard gives it; or "229:" an editing command of the browser's
// under a key of code 229, as Android's keyboard gives Enter, Backspace or a
// word's erase, which a terminal has as the key it names.
const ways = /^(insert|compose|ime|paste|menu-paste|229):(.*)$/s;
const editKeys = {
    insertLineBreak: 'Enter',
    insertParagraph: 'Enter',
    deleteBackward: 'Backspace',
    deleteWordBackward: 'Control+W',
};
const isNewWallet = (key) => key.startsWith('New wallet');
// What a terminal is given for KEY.
const typedAs = (key) => key.replace(ways, (_, way, text) => (way === '229' ? editKeys[text] : text));
// A key down of code 229 that brings COMMANDS, the browser's editing commands,
// and what GIVE gives before its key up.
const under229 = async (page, commands, give) => {
    const key = { windowsVirtualKeyCode: 229, key: 'Unidentified' };
    await page.input('dispatchKeyEvent', { type: 'rawKeyDown', ...key, commands });
    await give?.();
    await page.input('dispatchKeyEvent', { type: 'keyUp', ...key });
};
const copy = async (page, text) => {
    await page.run((t) => {
        const field = Object.assign(document.createElement('textarea'), { id: 'clip', value: t });
        document.body.appendChild(field).select();
    }, text);
    await page.press(['Control', 'c']);
    await page.run(() => document.getElementById('clip').remove() ?? window.vending.terminal.focus());
};
const enterBy = {
    insert: (page, text) => page.input('insertText', { text }),
    compose: async (page, text) => {
        for (let length = 1; length <= text.length; length++) {
            const composed = { text: text.slice(0, length), selectionStart: length, selectionEnd: length };
            await page.input('imeSetComposition', composed);
        }
        await page.input('insertText', { text });
    },
    ime: async (page, text) => {
        for (const character of text) {
            await under229(page, [], () => page.input('insertText', { text: character }));
        }
    },
    229: (page, command) => under229(page, [command]),
    paste: async (page, text) => {
        await copy(page, text);
        await page.press(['Control', 'v']);
    },
    'menu-paste': async (page, text) => {
        await copy(page, text);
        await under229(page, ['paste']);
    },
};
// What a session needs of a driver beyond keys and clicks, which an engine's
// entry names where its driver gives it: the browser's own input, for keys
// that bring text other than by keys; a script run before the page's, to hold
// its program back.
const gives = {
    input: 'text but by keys',
    preload: "script run before the page's",
    manifest: 'verdict on installing the page',
};
const needs = (keys, held) => [
    ...(keys.some((key) => ![undefined, 'paste'].includes(ways.exec(key)?.[1])) ? ['input'] : []),
    ...(held ? ['preload'] : []),
];
// A key name's modifier, if any, and key.
const named = (key) => (/^\w+\+./.test(key) ? key.split(/\+(?=.)/) : [null, key]);

// The text a terminal in the page shows, scrollback and all: the page's own,
// or given the bytes of a pseudo-terminal, another of the same size.
const screenText = (bytes) =>
    new Promise((resolve) => {
        const { terminal } = window.vending;
        const shown =
            bytes === null ? terminal : new terminal.constructor({ cols: terminal.cols, rows: terminal.rows });
        shown.write(bytes === null ? '' : Uint8Array.from(bytes, (c) => c.charCodeAt(0)), () => {
            const { active } = shown.buffer;
            resolve(
                Array.from({ length: active.length }, (_, y) => active.getLine(y).translateToString(true))
                    .join('\n')
                    .trimEnd(),
            );
        });
    });

// What a terminal shows for the native program given the same keys, played
// once for each session, all at once, whatever the engine or the page's size.
const nativeBytes = sessions.map(async ({ keys }) => {
    const typed = JSON.stringify(keys.map(typedAs));
    const command = [join(here, 'terminal_keys.py'), typed, nativeProgram];
    return JSON.parse((await promisify(execFile)(python, command, { timeout: 60000 })).stdout);
});

// Gives KEY, a key of a session. New wallet must show a fresh first screen,
// with nothing of an earlier run's end.
async function give(page, key) {
    const [, way, text] = ways.exec(key) ?? [];
    if (!isNewWallet(key)) {
        return way ? enterBy[way](page, text) : key in terminalKeys ? page.press(named(key)) : page.type(key);
    }
    await page.click('#new-wallet', key.endsWith('twice'));
    await waitFor(page, () => window.vending.waits > 0);
    const [exitStatus, said] = await page.run(() => [
        window.vending.exitStatus,
        document.getElementById('status').textContent,
    ]);
    if (exitStatus !== null || !said.startsWith('Playing')) {
        throw new Error(`after ${key}, the exit status ${exitStatus} and the status line: ${said}`);
    }
}

// Types the keys, each once the page has settled: a key that gives the
// program a line, or a signal, at a terminal (as ANSWERED says) is answered
// when the program waits again or has ended. Where a screen reader listens,
// gives it time to speak each answer (a key pressed while it speaks cuts it
// short, as it would for a person), and notes the answers, the first screen
// among them: when each came, and what it brought to the screen.
async function play(page, keys, answered, listened) {
    const answers = listened ? [{ at: listened, text: await page.run(screenText, null) }] : [];
    await delay(listened ? answerTime : 0);
    for (const [index, key] of keys.entries()) {
        const [waits, before, at] = [
            await page.run(() => window.vending.waits),
            await page.run(screenText, null),
            Date.now(),
        ];
        await give(page, key);
        if (answered[index]) {
            await waitFor(page, (w) => window.vending.waits > w || window.vending.exitStatus !== null, waits);
            answers.push({ at, text: (await page.run(screenText, null)).slice(before.length) });
            await delay(listened ? answerTime : 0);
        }
    }
    // Each session ends the program.
    await waitFor(page, () => window.vending.exitStatus !== null);
    const end = { at: answers.at(-1)?.at, text: await page.run(() => document.getElementById('status').textContent) };
    return {
        text: await page.run(screenText, null),
        status: await page.run(() => window.vending.exitStatus),
        answers,
        end,
    };
}

// Orca, the screen reader, started for the test on its display and session
// bus; ready once the accessibility registry has its listener for inserted
// text. Gives a function that ends it and reads what it spoke: it writes its
// log (beside the screenshot, to look at) in blocks, so the log is whole only
// once Orca has ended.
async function startScreenReader() {
    const log = screenshot.replace(/png$/, 'orca.log');
    const orca = spawn('orca', ['--replace', `--debug-file=${log}`], { stdio: 'ignore' });
    process.on('exit', () => orca.kill('SIGKILL'));
    // Calls METHOD of the object at PATH of the service NAME on the bus.
    const call = async (bus, name, path, method) =>
        (await promisify(execFile)('gdbus', ['call', ...bus, '-d', name, '-o', path, '-m', `${name}.${method}`]))
            .stdout;
    const events = async () => {
        const [, bus] = /'([^']*)'/.exec(await call(['--session'], 'org.a11y.Bus', '/org/a11y/bus', 'GetAddress'));
        return call(['--address', bus], 'org.a11y.atspi.Registry', '/org/a11y/atspi/registry', 'GetRegisteredEvents');
    };
    await until(
        () =>
            events().then(
                (listened) => listened.includes('Object:TextChanged:Insert'),
                () => false,
            ),
        'Orca to listen',
    );
    return async () => {
        orca.kill('SIGTERM');
        await until(() => orca.exitCode !== null || orca.signalCode !== null, 'Orca to end');
        return readFile(log, 'utf8');
    };
}
let stopScreenReader = null;

// Fails unless Orca spoke each answer that brought text, and then the end,
// once and whole after its key, and after the one before (on a busy machine,
// maybe after the next key): its log gives each utterance in a line of its
// own, with its time of day.
function checkSpoken(said, mode, { answers, end }) {
    const spoken = [...said.matchAll(/^(\d\d):(\d\d):(\d\d)\.(\d{3})\d* - SPEECH OUTPUT: '(.*?)' ?(?:\{|$)/gm)].map(
        ([, hour, minute, second, ms, said]) => ({ at: new Date().setHours(hour, minute, second, ms), said }),
    );
    const heard = [...answers.filter(({ text }) => text.trim()), end].map(({ text, at }) => [
        text,
        spoken.filter((u) => u.at >= at && u.said === text.replace(/\s+/g, ' ').trim()).map((u) => u.at),
    ]);
    const unheard = heard.filter(([, times], i) => times.length !== 1 || times[0] < (heard[i - 1]?.[1][0] ?? 0));
    (unheard.length ? fail : console.log)(
        `${mode}: Orca spoke each answer and the end once, whole and in order` +
            unheard.map(([text]) => `, but not: ${text}`).join(''),
    );
}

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
    const { compile } = WebAssembly;
    WebAssembly.compile = (bytes) => new Promise((resolve) => setTimeout(resolve, 1500)).then(() => compile(bytes));
};

// Run in the page, before its script where the driver can: notes each error
// that nothing caught.
const watchErrors = () =>
    ['error', 'unhandledrejection'].forEach((type) =>
        addEventListener(type, (event) => (window.pageErrors ??= []).push(`${event.message ?? event.reason}`)),
    );
const errorsAndRequests = (page) =>
    page.run(() => [window.pageErrors ?? [], performance.getEntriesByType('resource').map((entry) => entry.name)]);

// Plays session INDEX from the page's first screen, and compares what it
// shows with what a terminal shows.
async function playSession(page, index, mode, listened) {
    const native = await nativeBytes[index];
    const shown = await play(page, sessions[index].keys, native.answers, listened);
    const expected = { text: await page.run(screenText, native.screen), status: native.status };
    const same = shown.text === expected.text && shown.status === expected.status;
    const showed = `the page showed (status ${shown.status})\n${shown.text}`;
    const shows = `where a terminal shows (status ${expected.status})\n${expected.text}`;
    const session = `${mode}, ${sessions[index].name}`;
    (same ? console.log : fail)(
        `${session}: ${same ? `as at a terminal, status ${shown.status}` : `${showed}\n${shows}`}`,
    );
    return [session, shown];
}

// Whether a service worker has the page, which only a served page may have.
const hasWorker = () => navigator.serviceWorker?.getRegistration().then(Boolean, () => false) ?? false;

async function playAll(engine, url, folder, mode, device) {
    const page = await drivers[engine.driver](engine, device);
    try {
        await page.preload?.(watchErrors);
        await page.open(url);
        await waitFor(page, () => window.vending?.waits > 0);
        // How long the page took to show its first screen, by its clock from
        // the start of its loading.
        console.log(`${mode}: the first screen after ${Math.round(await page.run(() => performance.now()))} ms`);
        await (page.preload || page.run(watchErrors));
        await audit(page, mode);
        // On a phone, the sessions of its ways of entering text; with a
        // screen reader, those for it.
        const played = [...sessions.entries()].filter(([, { keys, spoken }]) =>
            stopScreenReader ? spoken : !device || keys.some((key) => ways.test(key)),
        );
        const heard = [];
        for (const [index, { name, keys, held }] of played) {
            const lacking = needs(keys, held).filter((need) => !engine.gives.includes(need));
            if (lacking.length) {
                const lacks = lacking.map((need) => gives[need]).join(', nor ');
                console.log(`${mode}, ${name}: not played, as ${engine.name}'s driver gives no ${lacks}`);
                continue;
            }
            // A screen reader hears the first screen of a new wallet, after
            // a run stopped: it keeps quiet about text the same as the last it
            // was given, such as the first screen the page opened with.
            if (stopScreenReader) {
                await page.press(named('Control+C'));
                await waitFor(page, () => window.vending.exitStatus !== null);
                await delay(answerTime);
            }
            const listened = stopScreenReader && Date.now();
            if (held) {
                // The page opened anew, its keys given while the program loads.
                const release = await page.preload(holdCompile);
                await page.open(url);
                await release();
            } else if (index !== played[0][0] || listened) {
                await give(page, 'New wallet');
            }
            heard.push(await playSession(page, index, mode, listened));
        }
        // The last session's screen, to look at.
        await (device || page.screenshot(screenshot));
        if (stopScreenReader) {
            const said = await stopScreenReader();
            heard.forEach(([session, shown]) => checkSpoken(said, session, shown));
        }
        await audit(page, `${mode}, after the sessions`);
        const [errors, asked] = await errorsAndRequests(page);
        const outside = asked.filter((name) => !name.startsWith(folder) && !name.startsWith('data:'));
        const worker = await page.run(hasWorker);
        const logged = page.logged?.().join('; ');
        (errors.length || logged || outside.length || worker !== url.startsWith('http') ? fail : console.log)(
            `${mode}: errors in the page: ${errors.join('; ') || 'none'}; in its console: ${logged || 'none'}; ` +
                `asked for outside its folder: ${outside.join(' ') || 'nothing'}; a service worker: ${worker}`,
        );
        if (page.preload) {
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

// The page's folder as any static host serves it, below a folder of its own:
// the page as built, or as ROOT names its next version; stopped, no server
// at all.
let root = pageDir;
const types = {
    html: 'text/html',
    js: 'text/javascript',
    css: 'text/css',
    svg: 'image/svg+xml',
    png: 'image/png',
    webmanifest: 'application/manifest+json',
};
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
const stopServer = () =>
    new Promise((resolve) => {
        server.close(resolve);
        server.closeAllConnections();
    });
await listen();
port = server.address().port;
const served = `http://127.0.0.1:${port}/vending/`;
const folder = pathToFileURL(pageDir).href + '/';

// The page's next version: one file changed, and its worker made again by
// the build's own script.
async function nextVersion() {
    const next = await mkdtemp(join(tmpdir(), 'vending-next-'));
    await cp(pageDir, next, { recursive: true });
    const index = join(next, 'index.html');
    const changed = (await readFile(index, 'utf8')).replace('</head>', '<meta name="version" content="next">\n</head>');
    await writeFile(index, changed);
    const script = join(here, '../web/service_worker.cmake');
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

// What the worker caches, itself included, stays under 250 KB gzipped.
async function checkCached(page, mode) {
    const cached = await page.run(cachedAddresses);
    const files = [
        ...cached.map((address) => new URL(address).pathname.slice('/vending/'.length)),
        'service-worker.js',
    ];
    const sizes = await Promise.all(files.map(async (file) => gzipSync(await readFile(join(pageDir, file))).length));
    const size = sizes.reduce((sum, bytes) => sum + bytes, 0);
    (size < 250000 && cachedPage(cached) ? console.log : fail)(
        `${mode}: the worker caches ${files.join(', ')}: ${size} bytes gzipped, itself included`,
    );
    return cached;
}

// The next version, served while a session is under way, waits: the session
// goes on as it was, and the status line says that a new version is ready.
// New wallet plays it, and the old version's page is gone from the cache.
async function playNextVersion(page, mode, next, cached) {
    await give(page, 'New wallet');
    const waits = await page.run(() => window.vending.waits);
    await give(page, '3');
    await give(page, 'Enter');
    await waitFor(page, (w) => window.vending.waits > w, waits);
    await page.run(() => (window.untouched = true));
    const screen = await page.run(screenText, null);
    root = next;
    await listen();
    await page.run(() => navigator.serviceWorker.getRegistration().then((registration) => registration.update()));
    await waitFor(page, () => document.getElementById('status').textContent.includes('A new version is ready'));
    const [untouched, after] = [await page.run(() => window.untouched), await page.run(screenText, null)];
    (untouched && after === screen ? console.log : fail)(
        `${mode}: the next version is ready; the session under way kept: ${untouched}, unchanged: ${after === screen}`,
    );
    await page.click('#new-wallet');
    await until(() => page.run(isNextVersion).catch(() => false), 'New wallet to play the next version');
    await (page.preload || page.run(watchErrors));
    await playSession(page, 0, `${mode}, New wallet, the next version`);
    const now = await page.run(cachedAddresses);
    const gone = cachedPage(now) && !now.includes(cachedPage(cached));
    (gone ? console.log : fail)(`${mode}: the old version's page is gone from the cache: ${gone}`);
}

// Served and visited once, the page plays with the server stopped, reloaded
// and at its address with a query string, as a home screen may open it, and
// takes its next version as above.
async function playInstalled(engine, next) {
    const mode = `${engine.name}, served and visited once`;
    const page = await drivers[engine.driver](engine);
    const opened = async (open) => {
        await open();
        await (page.preload || page.run(watchErrors));
        await waitFor(page, () => window.vending?.waits > 0);
    };
    try {
        await page.preload?.(watchErrors);
        await opened(() => page.open(served));
        await waitFor(page, () => Boolean(navigator.serviceWorker?.controller));
        await (engine.gives.includes('manifest') && checkInstallable(page, mode));
        const cached = await checkCached(page, mode);
        await stopServer();
        await opened(() => page.reload());
        await playSession(page, 0, `${mode}, the server stopped, reloaded`);
        await opened(() => page.open(`${served}?source=home-screen`));
        await playSession(page, 0, `${mode}, the server stopped, opened with a query string`);
        await playNextVersion(page, mode, next, cached);
        const [errors] = await errorsAndRequests(page);
        (errors.length ? fail : console.log)(`${mode}: errors in the page: ${errors.join('; ') || 'none'}`);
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
// Made while the other sessions play.
const next = engine.screenReader ? null : nextVersion();
try {
    stopScreenReader = engine.screenReader && (await startScreenReader());
    await playAll(engine, `${folder}index.html`, folder, `${engine.name}, from disk`);
    if (!engine.screenReader) {
        await playAll(engine, served, served, `${engine.name}, from a static server`);
        await playAll(engine, served, served, `${engine.name}, on a phone, served`, engine.phone);
        await playInstalled(engine, await next);
    }
} catch (error) {
    fail(`${engine.name}: ${error.stack}`);
}
const made = await next?.catch(() => null);
await (made && rm(made, { recursive: true, force: true }));
console.log(`the browser test in ${engine.name} took ${((Date.now() - started) / 1000).toFixed(1)} s`);
// The server, and a browser that a failure left open, end with the test.
process.exit();
