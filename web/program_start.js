// Loads and compiles the program as the page starts, beside the page's own
// script, which plays it: globalThis.vendingProgram is the promise of the
// compiled module. Served, the program is a file of its own, vending.wasm,
// compiled while it downloads; where a host serves it with a type other than
// WebAssembly's, which a streaming compile refuses, or a browser has no
// streaming compile, its bytes are compiled. A page opened from disk may
// fetch no file, so there the program comes inlined in vending-program.js, a
// script that only such a page loads.
const file = 'vending.wasm';
const bytesOf = (response) =>
    response.ok
        ? response.arrayBuffer()
        : Promise.reject(new Error(`${file} could not be loaded (${response.status})`));
const compileServed = () =>
    (WebAssembly.compileStreaming?.(fetch(file)) ?? Promise.reject(new TypeError())).catch((error) =>
        error instanceof TypeError
            ? fetch(file)
                  .then(bytesOf)
                  .then((bytes) => WebAssembly.compile(bytes))
            : Promise.reject(error),
    );
const compileInlined = () =>
    new Promise((resolve, reject) => {
        const script = Object.assign(document.createElement('script'), { src: 'vending-program.js' });
        script.addEventListener('load', () => resolve(WebAssembly.compile(globalThis.vendingProgramBytes)));
        script.addEventListener('error', () => reject(new Error('vending-program.js could not be loaded')));
        document.head.append(script);
    });

globalThis.vendingProgram = !globalThis.WebAssembly
    ? Promise.reject(new Error('This browser has no WebAssembly'))
    : /^https?:$/.test(location.protocol)
      ? compileServed()
      : compileInlined();
// Told where it is awaited.
globalThis.vendingProgram.catch(() => {});
