// The page on a phone, in an engine whose driver sets the viewport exactly:
// at the phone's width (412 CSS pixels), the terminal's text is legible and
// the prompt and an answer fit one row; at 360 x 400, as when a phone's
// keyboard has taken the rest, the row with the cursor is on screen after an
// answer.
import { give } from './browser_input.mjs';
import { fail, until, waitFor } from './browser_waits.mjs';

const legible = 12;
// The prompt's 51 characters and a digit.
const promptAndAnswer = 52;

const cursorInView = () => {
    const { terminal } = window.vending;
    const rows = terminal.element.querySelector('.xterm-rows').children;
    const { top, bottom } = rows[terminal.buffer.active.cursorY].getBoundingClientRect();
    return top >= visualViewport.offsetTop && bottom <= visualViewport.offsetTop + visualViewport.height;
};

export async function checkPhone(page, mode) {
    const [fontSize, columns] = await page.run(() => [
        parseFloat(getComputedStyle(document.querySelector('.xterm-rows')).fontSize),
        window.vending.terminal.cols,
    ]);
    await page.resize({ width: 360, height: 400 });
    await give(page, 'New wallet');
    const waits = await page.run(() => window.vending.waits);
    await give(page, '3');
    await give(page, 'Enter');
    await waitFor(page, (w) => window.vending.waits > w, waits);
    const inView = await until(() => page.run(cursorInView), 'the row with the cursor on screen').then(
        () => true,
        () => false,
    );
    (fontSize >= legible && columns >= promptAndAnswer && inView ? console.log : fail)(
        `${mode}: the terminal's text at ${fontSize} px (at least ${legible}), ${columns} columns (at least ` +
            `${promptAndAnswer}); at 360 x 400, the row with the cursor on screen after an answer: ${inView}`,
    );
}
