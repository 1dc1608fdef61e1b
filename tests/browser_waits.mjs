// What every part of the browser test shares: waits, each with a time limit
// there to catch a hang, and failing without stopping.
export const limit = 30000;
export const delay = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export const fail = (message) => console.error(message) ?? (process.exitCode = 1);
// Ends the process group of PID, should it still be there.
export const killGroup = (pid, signal) => {
    try {
        process.kill(-pid, signal);
    } catch {
        /* ended already */
    }
};

// Waits until CHECK gives a true value, or fails, naming WHAT, once the time
// limit is over; WAITFOR, until CONDITION, run in the page with ARGUMENT, holds.
export async function until(check, what) {
    for (const deadline = Date.now() + limit; !(await check()); await delay(20)) {
        if (Date.now() > deadline) {
            throw new Error(`timed out waiting for ${what}`);
        }
    }
}
export const waitFor = (page, condition, argument) => until(() => page.run(condition, argument), condition);
