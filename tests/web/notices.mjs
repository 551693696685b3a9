// What the page shows in place of the game when the browser gives no WebGL,
// checked alike in every browser: the picture and the line for the grown-up,
// and no loading bar nor developer's status left behind. `tab` is anything
// with evaluate(fn): a Playwright page or an engines.mjs tab.
import assert from 'node:assert/strict';

export async function assertNoWebGlNotice(tab) {
  const shown = await tab.evaluate(() => {
    const notice = document.getElementById('no-webgl'), img = notice.querySelector('img');
    return { visible: getComputedStyle(notice).display !== 'none', picture: img.complete && img.naturalWidth > 0,
      loading: getComputedStyle(document.getElementById('loading')).display, text: document.body.innerText };
  });
  assert.ok(shown.visible && shown.picture, JSON.stringify(shown));
  assert.equal(shown.loading, 'none');
  assert.match(shown.text, /this browser gives the game no WebGL/);
  assert.match(shown.text, /hardware acceleration/);
  assert.match(shown.text, /another browser/);
  assert.doesNotMatch(shown.text, /Running/);
}
