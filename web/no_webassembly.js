// A browser without WebAssembly, or with it turned off, cannot play, and
// says so rather than leave the page blank.
import { say } from './status_line.js';

export function cannotPlay(screen, error) {
    const why =
        'vending cannot play in this browser: it runs as WebAssembly, which this browser lacks or has turned ' +
        "off (as iPhone's Lockdown Mode, Tor Browser's safer security levels and some managed browsers do).";
    say(`${why} ${error.message}.`);
    screen.write(`${why}\r\n${error.message}.\r\n`);
}
