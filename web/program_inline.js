// The program's bytes, for a page opened from disk (see program_start.js).
import program from './vending.wasm';

globalThis.vendingProgramBytes = program;
