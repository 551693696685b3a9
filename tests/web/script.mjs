// Reads the play-through script (tests/scenes/playthrough/playthrough.txt)
// and turns its drags into driver commands, as the native play-through does.
import { readFileSync } from 'node:fs';

const DRAG_STEP_PIXELS = 12;

export function readScript(file) {
  return readFileSync(file, 'utf8').split('\n').map((text, i) => {
    const words = text.replace(/#.*/, '').trim().split(/\s+/).filter(Boolean);
    return { number: i + 1, words, text: words.join(' ') };
  }).filter((l) => l.words.length > 0);
}

// P is X,Y in frame pixels or @NODE[+DX,DY]; locate(name) gives the node's
// screen box. Floats are printed as the native test's ostream does (6 digits).
export async function dragPath(words, locate) {
  const points = [];
  for (const w of words) {
    if (!w.startsWith('@')) { points.push(w.split(',').map(Number)); continue; }
    let name = w.slice(1), dx = 0, dy = 0;
    const plus = name.indexOf('+');
    if (plus >= 0) { [dx, dy] = name.slice(plus + 1).split(',').map(Number); name = name.slice(0, plus); }
    const [x, y, bw, bh] = await locate(name);
    points.push([x + bw / 2 + dx, y + bh / 2 + dy]);
  }
  const f = (v) => String(Number(Math.fround(v).toPrecision(6)));
  const out = [`down ${f(points[0][0])} ${f(points[0][1])}`, 'wait 0.017'];
  for (let i = 1; i < points.length; ++i) {
    const [ax, ay] = points[i - 1], [bx, by] = points[i];
    const pieces = Math.max(1, Math.ceil(Math.hypot(bx - ax, by - ay) / DRAG_STEP_PIXELS));
    for (let k = 1; k <= pieces; ++k) {
      const t = Math.fround(k / pieces);
      out.push(`move ${f(ax + (bx - ax) * t)} ${f(ay + (by - ay) * t)}`, 'wait 0.017');
    }
  }
  const last = points[points.length - 1];
  out.push(`up ${f(last[0])} ${f(last[1])}`);
  return out;
}
