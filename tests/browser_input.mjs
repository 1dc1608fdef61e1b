// The ways of input of the browser test: how a key of a session, a key name
// or a text, reaches the page, and what a terminal is given for it.
import { readFile } from 'node:fs/promises';
import { waitFor } from './browser_waits.mjs';

const table = new URL('../web/line_discipline.json', import.meta.url);
const { keys: terminalKeys } = JSON.parse(await readFile(table, 'utf8'));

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
export const ways = /^(insert|compose|ime|paste|menu-paste|229):(.*)$/s;
const editKeys = {
    insertLineBreak: 'Enter',
    insertParagraph: 'Enter',
    deleteBackward: 'Backspace',
    deleteWordBackward: 'Control+W',
};
const isNewWallet = (key) => key.startsWith('New wallet');
// What a terminal is given for KEY.
export const typedAs = (key) => key.replace(ways, (_, way, text) => (way === '229' ? editKeys[text] : text));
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
export const gives = {
    input: 'text but by keys',
    preload: "script run before the page's",
    manifest: 'verdict on installing the page',
    viewport: 'viewport of an exact size',
};
export const needs = (keys, held) => [
    ...(keys.some((key) => ![undefined, 'paste'].includes(ways.exec(key)?.[1])) ? ['input'] : []),
    ...(held ? ['preload'] : []),
];
// A key name's modifier, if any, and key.
export const named = (key) => (/^\w+\+./.test(key) ? key.split(/\+(?=.)/) : [null, key]);

// Gives KEY, a key of a session. New wallet must show a fresh first screen,
// with nothing of an earlier run's end.
export async function give(page, key) {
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
