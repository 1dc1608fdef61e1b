// ESLint's recommended rules for the page's script, the browser test and the
// WebAssembly program's runner. The packages are those that npm installed
// in the lint build's folder, which VENDING_NODE_MODULES names.
import { createRequire } from 'node:module';

const require = createRequire(`${process.env.VENDING_NODE_MODULES}/`);
const { configs } = require('@eslint/js');
const globals = require('globals');

export default [
    configs.recommended,
    { languageOptions: { globals: globals.browser } },
    // The browser test runs some of its functions in the page.
    { files: ['tests/**', 'cmake/**', '*.mjs'], languageOptions: { globals: { ...globals.node, ...globals.browser } } },
];
