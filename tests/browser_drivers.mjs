// The engines' drivers for the browser test: each opens its engine's browser
// and gives the page as the test uses it. Key names are those of
// browser_sessions.json, with modifiers before a +.
import { execFileSync, spawn } from 'node:child_process';
import { writeFile } from 'node:fs/promises';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { killGroup, limit, until } from './browser_waits.mjs';

const drivers = {
    // Chromium through its DevTools protocol, Firefox through WebDriver BiDi.
    async puppeteer(engine, device, require) {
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
            // A viewport of SIZE, in the device's own.
            resize: (size) => page.setViewport({ ...device, ...size }),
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
    async webdriver(engine, device, require) {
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
        // WebKitWebDriver fails a script with "Could not parse script result"
        // where the page's process sent no reply for it at all (WebKit then
        // hands the driver an empty one): the driver did not answer, which
        // is not the script's result, so it is tried once more, saying so.
        const run = async (script, ...args) => {
            try {
                return await driver.executeScript(script, ...args);
            } catch (error) {
                if (!error.message.includes('Could not parse script result')) {
                    throw error;
                }
                console.log(`WebKitWebDriver gave no result for a script (${error.message}): trying it again`);
                return driver.executeScript(script, ...args);
            }
        };
        return {
            open: (url) => driver.get(url),
            reload: () => driver.navigate().refresh(),
            run,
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

// Opens ENGINE's browser, in the viewport of DEVICE where given, with the
// packages that npm installed in MODULES.
export const openPage = (engine, device, modules) =>
    drivers[engine.driver](engine, device, createRequire(join(modules, 'x')));

// Run in the page, before its script where the driver can: notes each error
// that nothing caught.
export const watchErrors = () =>
    ['error', 'unhandledrejection'].forEach((type) =>
        addEventListener(type, (event) => (window.pageErrors ??= []).push(`${event.message ?? event.reason}`)),
    );
export const errorsAndRequests = (page) =>
    page.run(() => [window.pageErrors ?? [], performance.getEntriesByType('resource').map((entry) => entry.name)]);
