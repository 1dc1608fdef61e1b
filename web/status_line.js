// The status line, which a screen reader speaks as it changes: what the page
// is doing, and news that stays until it is acted on (a new version ready).
const line = document.getElementById('status');
let news = '';

export const say = (text) => (line.textContent = text + news);

// Adds TEXT to what the line says now and to all it says next, once.
export function tellNews(text) {
    if (!news) {
        news = ` ${text}`;
        line.textContent += news;
    }
}

export const dropNews = () => (news = '');
