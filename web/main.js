// Plays vending in the page: the WebAssembly program reads what is typed at
// an xterm.js terminal and writes to it, as it would at a terminal in its
// usual line mode. Each part of the page is a module of its own; this one
// puts them together.
import { takeInput } from './input.js';
import { newWallet, progress, type } from './new_wallet.js';
import { playOffline } from './offline.js';
import { openTerminal } from './terminal.js';
// After the terminal's own style sheet, which it overrides in places.
import './style.css';

const terminal = openTerminal(document.getElementById('terminal'));
// For tests, and for people looking on from the browser's console.
window.vending = Object.assign(progress, { terminal });
takeInput(terminal, type);
playOffline();
document.getElementById('new-wallet').addEventListener('click', () => newWallet(terminal));
newWallet(terminal);
