// Lets the page play offline once it has been opened: every file it needs is
// cached when this worker installs, each under a revision made from its
// content, and answered from the cache from then on. A new version of the
// page is a new worker, which waits until the page asks it to take over (at
// New wallet) or until no page of the old one is open; it then drops what the
// old version cached and no longer needs.
import { clientsClaim } from 'workbox-core';
import { addPlugins, cleanupOutdatedCaches, createHandlerBoundToURL, precacheAndRoute } from 'workbox-precaching';
import { NavigationRoute, registerRoute } from 'workbox-routing';
import { StaleWhileRevalidate } from 'workbox-strategies';

// The list of what to cache is put in where the build bundles this worker.
// Any query string, as a home screen's or a shared link's, is the same page.
precacheAndRoute(self.__WB_MANIFEST, { ignoreURLParametersMatching: [/./] });
// The page, as answered from here, has the browser fetch the program while
// it reads the page, so that the program is there when the page's first
// script asks for it, rather than on its way while the page's script runs.
const withProgramPreload = (response) => {
    if (!response?.headers.get('content-type')?.startsWith('text/html')) {
        return response;
    }
    const headers = new Headers(response.headers);
    headers.append('link', '<vending.wasm>; rel=preload; as=fetch; crossorigin');
    const { status, statusText } = response;
    return new Response(response.body, { status, statusText, headers });
};
addPlugins([{ cachedResponseWillBeUsed: ({ cachedResponse }) => withProgramPreload(cachedResponse) }]);
cleanupOutdatedCaches();
// The licences and the READMEs are cached as they are first read, and kept
// up to date while they are shown.
const { scope } = self.registration;
const isText = ({ url }) => url.href.startsWith(scope) && /^licences\/|\.txt$/.test(url.href.slice(scope.length));
registerRoute(isText, new StaleWhileRevalidate({ cacheName: 'vending-texts' }));
// Any other navigation to a name in the page's folder is the page.
const folder = new URL(scope).pathname.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
registerRoute(
    new NavigationRoute(createHandlerBoundToURL('index.html'), {
        allowlist: [new RegExp(`^${folder}[^/?]*(\\?.*)?$`)],
    }),
);

// The first version controls the page that installed it at once; a later one
// only when the page asks, as the page then starts afresh with it.
clientsClaim();
self.addEventListener('message', ({ data }) => data === 'play-new-version' && self.skipWaiting());
