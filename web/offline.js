// Served, the page plays offline once it has been opened, through a service
// worker, which browsers register only for pages from http or https: a page
// opened from disk plays as it is. A new version waits for New wallet, or for
// the page's next start, never breaking a session; the status line says that
// it is ready.
import { dropNews, say, tellNews } from './status_line.js';

let newVersion = null;
// What New wallet plays should the new version be gone before it takes over.
let instead = null;

export const hasNewVersion = () => newVersion !== null;

// A waiting version can be dropped with none to follow it (the browser's
// choice, or its files gone from the host): this version plays on.
function forget(worker) {
    if (worker === newVersion) {
        newVersion = null;
        dropNews();
        instead?.();
        instead = null;
    }
}

function waitForNewVersion(registration) {
    // The newest, should one come while another waits.
    const ready = (worker) => {
        newVersion = navigator.serviceWorker.controller ? worker : null;
        if (newVersion) {
            tellNews('A new version is ready: New wallet plays it.');
            worker.addEventListener('statechange', () => worker.state === 'redundant' && forget(worker));
        }
    };
    const installed = (worker) => worker?.state === 'installed' && ready(worker);
    installed(registration.waiting);
    registration.addEventListener('updatefound', () => {
        const worker = registration.installing;
        worker.addEventListener('statechange', () => installed(worker));
    });
}

// Asks the new version to take over, and starts it once it has; or plays
// ORELSE, should the new version be gone first.
export function playNewVersion(orElse) {
    instead = orElse;
    dropNews();
    say('Starting the new version.');
    const { serviceWorker } = navigator;
    if (serviceWorker.controller === newVersion) {
        return location.reload();
    }
    serviceWorker.addEventListener('controllerchange', () => location.reload());
    newVersion.postMessage('play-new-version');
}

export function playOffline() {
    // The manifest too, which a page from disk may not read.
    if (/^https?:$/.test(location.protocol) && navigator.serviceWorker) {
        const manifest = Object.assign(document.createElement('link'), {
            rel: 'manifest',
            href: 'manifest.webmanifest',
        });
        document.head.append(manifest);
        // Without it, the page plays all the same, only not offline.
        navigator.serviceWorker.register('service-worker.js').then(waitForNewVersion, () => {});
    }
}
