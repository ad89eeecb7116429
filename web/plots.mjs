// The live plots: lines over the run's 1000 calls, and per-chamber speed
// histograms against the start, drawn on plain canvases. A line plot draws
// only the calls added since its last drawing; it draws itself whole only
// when its size, its colours or its range change, and an automatic range
// widens by a margin, so that happens a few times a run, not every frame.
import { CallsPerRun } from './kordun.mjs';

/** The colours the plots use, from the page's style (they follow its colour scheme). */
export function plotColours(element) {
  const styles = getComputedStyle(element);
  const read = (name, fallback) => styles.getPropertyValue(name).trim() || fallback;
  return {
    background: read('--plot-background', '#181a20'),
    text: read('--plot-text', '#c8ccd4'),
    frame: read('--plot-frame', '#6e7380'),
    start: read('--start', 'rgb(240 240 240)'),
    left: read('--left', 'rgb(86 180 233)'),
    right: read('--right', 'rgb(230 159 0)'),
    entropy: read('--entropy', 'rgb(0 158 115)'),
    door: read('--door', 'rgb(204 121 167)'),
    // How much thicker than usual the lines are drawn (projector mode: 2.5).
    line: Number(read('--plot-line', '1')) || 1,
  };
}

/** Sizes a canvas's drawing surface to its size on screen; true when it changed. */
export function fitCanvas(canvas, devicePixelRatio = 1) {
  const width = Math.max(100, Math.round(canvas.clientWidth * devicePixelRatio));
  const height = Math.max(60, Math.round(canvas.clientHeight * devicePixelRatio));
  if (canvas.width === width && canvas.height === height) return false;
  canvas.width = width;
  canvas.height = height;
  return true;
}

/** A range [low, high] that holds every value of every series, widened when flat. */
export function valueRange(series, floor = null) {
  let low = Infinity;
  let high = -Infinity;
  for (const { values } of series) for (const value of values) {
    low = Math.min(low, value);
    high = Math.max(high, value);
  }
  if (floor !== null) low = Math.min(low, floor);
  if (!Number.isFinite(low)) return [0, 1];
  if (high - low < 1e-9) return [low - 1, high + 1];
  return [low, high];
}

/**
 * A range that holds [low, high], kept from range where it already does;
 * else widened past them by a fifth of the span, so a slowly growing
 * series does not ask for a new range at every call.
 */
export function widenedRange(range, low, high) {
  if (range !== null && range[0] <= low && range[1] >= high) return range;
  const from = range === null ? low : Math.min(range[0], low);
  const to = range === null ? high : Math.max(range[1], high);
  const margin = Math.max((to - from) / 5, 0.5);
  const keepLow = range !== null && range[0] <= low;
  const keepHigh = range !== null && range[1] >= high;
  return [keepLow ? range[0] : from - margin, keepHigh ? range[1] : to + margin];
}

// Half a device pixel: a one-pixel line on a whole coordinate would smear over two.
const crisp = (value) => Math.round(value) + 0.5;

function frame(context, canvas, ratio, colours) {
  context.fillStyle = colours.background;
  context.fillRect(0, 0, canvas.width, canvas.height);
  context.font = `${Math.round(11 * ratio)}px system-ui, sans-serif`;
  context.fillStyle = colours.text;
  return { left: Math.round(40 * ratio), right: canvas.width - Math.round(6 * ratio), top: Math.round(6 * ratio),
    bottom: canvas.height - Math.round(16 * ratio) };
}

/**
 * Lines of a run's series over calls 0..1000. series: [{values, colour}]
 * where colour names one of plotColours' entries; range: fixed [low, high],
 * or null for one that follows the values; text(value) writes the axis's ends.
 */
export class LinePlot {
  constructor(canvas, { range = null, text }) {
    this.canvas = canvas;
    this.fixedRange = range;
    this.text = text;
    this.reset();
  }

  /** Forgets what was drawn: the next update draws the plot whole (a new run, a new language). */
  reset() {
    this.drawn = 0;          // values already drawn, per series
    this.range = this.fixedRange;
    this.low = Infinity;     // the values' extremes so far
    this.high = -Infinity;
    this.colours = null;
  }

  /** Draws what is new in series since the last update; the whole plot when it must. */
  update(series, colours, ratio) {
    const resized = fitCanvas(this.canvas, ratio);
    const count = series[0].values.length;
    if (count < this.drawn) this.reset();
    for (const { values } of series) for (let i = this.drawn; i < values.length; ++i) {
      if (values[i] < this.low) this.low = values[i];
      if (values[i] > this.high) this.high = values[i];
    }
    const range = this.fixedRange ?? widenedRange(this.range, this.low, this.high);
    const whole = resized || colours !== this.colours || range !== this.range || this.drawn === 0;
    this.range = range;
    this.colours = colours;
    const context = this.canvas.getContext('2d');
    if (whole) this.box = this.drawFrame(context, ratio);
    const from = whole ? 0 : this.drawn - 1;
    if (count - from >= 2 || (whole && count === 1)) {
      const { box } = this;
      const [low, high] = this.range;
      const x = (call) => box.left + ((box.right - box.left) * call) / CallsPerRun;
      const y = (value) => box.bottom - ((box.bottom - box.top) * (value - low)) / (high - low);
      context.lineWidth = Math.max(1, 1.5 * ratio) * (colours.line ?? 1);
      context.lineJoin = 'round';
      for (const { values, colour } of series) {
        context.strokeStyle = colours[colour];
        context.beginPath();
        context.moveTo(x(from), y(values[from]));
        for (let call = from + 1; call < values.length; ++call) context.lineTo(x(call), y(values[call]));
        if (values.length === 1) context.lineTo(x(0) + 1, y(values[0]));
        context.stroke();
      }
    }
    this.drawn = count;
    return whole;
  }

  drawFrame(context, ratio) {
    const { canvas, colours } = this;
    const box = frame(context, canvas, ratio, colours);
    const [low, high] = this.range;
    context.textBaseline = 'middle';
    context.textAlign = 'right';
    context.fillText(this.text(high), box.left - 4 * ratio, box.top + 5 * ratio);
    context.fillText(this.text(low), box.left - 4 * ratio, box.bottom - 2 * ratio);
    context.textAlign = 'left';
    context.textBaseline = 'alphabetic';
    context.fillText('0', box.left, canvas.height - 3 * ratio);
    context.textAlign = 'right';
    context.fillText(String(CallsPerRun), box.right, canvas.height - 3 * ratio);
    context.strokeStyle = colours.frame;
    context.lineWidth = 1;
    context.strokeRect(crisp(box.left), crisp(box.top), Math.round(box.right - box.left), Math.round(box.bottom - box.top));
    if (low < 0 && high > 0) {
      const zero = crisp(box.bottom - ((box.bottom - box.top) * -low) / (high - low));
      context.beginPath();
      context.moveTo(box.left, zero);
      context.lineTo(box.right, zero);
      context.stroke();
    }
    return box;
  }
}

/**
 * Bars of share (0..1 per bin) in colour over the outlined bars of start,
 * in range [0, top]; ends are the texts of the axis's ends (the slowest and
 * fastest speeds). Twenty bins: drawn whole each time.
 */
export function drawHistogram(canvas, share, start, colour, colours, top, ends, ratio = 1) {
  fitCanvas(canvas, ratio);
  const context = canvas.getContext('2d');
  const box = frame(context, canvas, ratio, colours);
  box.left = Math.round(6 * ratio);
  const bins = share.length;
  const width = (box.right - box.left) / bins;
  const height = (value) => ((box.bottom - box.top) * Math.min(value, top)) / top;
  context.fillStyle = colours[colour];
  share.forEach((value, bin) => context.fillRect(box.left + bin * width + 1, box.bottom - height(value), width - 2, height(value)));
  context.strokeStyle = colours.start;
  context.lineWidth = Math.max(1.5, 1.5 * ratio) * (colours.line ?? 1);
  context.beginPath();
  start.forEach((value, bin) => {
    const x0 = box.left + bin * width;
    const level = box.bottom - height(value);
    if (bin === 0) context.moveTo(x0, level);
    else context.lineTo(x0, level);
    context.lineTo(x0 + width, level);
  });
  context.stroke();
  context.fillStyle = colours.text;
  context.textAlign = 'left';
  context.fillText(ends[0], box.left, canvas.height - 3 * ratio);
  context.textAlign = 'right';
  context.fillText(ends[1], box.right, canvas.height - 3 * ratio);
}
