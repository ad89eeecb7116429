// The live plots: lines over the run's 1000 calls, and per-chamber speed
// histograms against the start, drawn on plain canvases.
import { css } from './colour_scale.mjs';
import { CallsPerRun } from './kordun.mjs';

/** Sizes a canvas's drawing surface to its size on screen. */
export function fitCanvas(canvas, devicePixelRatio = 1) {
  const width = Math.max(100, Math.round(canvas.clientWidth * devicePixelRatio));
  const height = Math.max(60, Math.round(canvas.clientHeight * devicePixelRatio));
  if (canvas.width !== width || canvas.height !== height) {
    canvas.width = width;
    canvas.height = height;
  }
  return devicePixelRatio;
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

function frame(context, canvas, ratio) {
  const styles = getComputedStyle(canvas);
  context.fillStyle = styles.getPropertyValue('--plot-background').trim() || '#181a20';
  context.fillRect(0, 0, canvas.width, canvas.height);
  context.font = `${Math.round(11 * ratio)}px system-ui, sans-serif`;
  context.fillStyle = styles.getPropertyValue('--plot-text').trim() || '#ccc';
  return { left: Math.round(40 * ratio), right: canvas.width - Math.round(6 * ratio), top: Math.round(6 * ratio),
    bottom: canvas.height - Math.round(16 * ratio) };
}

/**
 * Lines of series ({values, colour}) over calls 0..1000 in range
 * [low, high]; text(value) writes the axis's ends.
 */
export function drawLines(canvas, series, range, text, ratio = 1) {
  const context = canvas.getContext('2d');
  const box = frame(context, canvas, ratio);
  const [low, high] = range;
  const x = (call) => box.left + ((box.right - box.left) * call) / CallsPerRun;
  const y = (value) => box.bottom - ((box.bottom - box.top) * (value - low)) / (high - low);
  context.textBaseline = 'middle';
  context.textAlign = 'right';
  context.fillText(text(high), box.left - 4 * ratio, box.top + 5 * ratio);
  context.fillText(text(low), box.left - 4 * ratio, box.bottom - 2 * ratio);
  context.textAlign = 'left';
  context.textBaseline = 'alphabetic';
  context.fillText('0', box.left, canvas.height - 3 * ratio);
  context.textAlign = 'right';
  context.fillText(String(CallsPerRun), box.right, canvas.height - 3 * ratio);
  context.strokeStyle = 'rgba(255 255 255 / 0.25)';
  context.lineWidth = 1;
  context.strokeRect(box.left, box.top, box.right - box.left, box.bottom - box.top);
  if (low < 0 && high > 0) {
    context.beginPath();
    context.moveTo(box.left, y(0));
    context.lineTo(box.right, y(0));
    context.stroke();
  }
  context.lineWidth = Math.max(1, 1.5 * ratio);
  for (const { values, colour } of series) {
    if (values.length === 0) continue;
    context.strokeStyle = css(colour);
    context.beginPath();
    values.forEach((value, call) => (call === 0 ? context.moveTo(x(call), y(value)) : context.lineTo(x(call), y(value))));
    context.stroke();
  }
}

/** Bars of share (0..1 per bin) in colour over outlined bars of start, in range [0, top]. */
export function drawHistogram(canvas, share, start, colour, startColour, top, ratio = 1) {
  const context = canvas.getContext('2d');
  const box = frame(context, canvas, ratio);
  box.left = Math.round(6 * ratio);
  const bins = share.length;
  const width = (box.right - box.left) / bins;
  const height = (value) => ((box.bottom - box.top) * Math.min(value, top)) / top;
  context.fillStyle = css(colour);
  share.forEach((value, bin) => context.fillRect(box.left + bin * width + 1, box.bottom - height(value), width - 2, height(value)));
  context.strokeStyle = css(startColour);
  context.lineWidth = Math.max(1, ratio);
  context.beginPath();
  start.forEach((value, bin) => {
    const x0 = box.left + bin * width;
    const level = box.bottom - height(value);
    if (bin === 0) context.moveTo(x0, level);
    else context.lineTo(x0, level);
    context.lineTo(x0 + width, level);
  });
  context.stroke();
  context.fillStyle = getComputedStyle(canvas).getPropertyValue('--plot-text').trim() || '#ccc';
  context.textAlign = 'left';
  context.fillText('0.2', box.left, canvas.height - 3 * ratio);
  context.textAlign = 'right';
  context.fillText('10.2', box.right, canvas.height - 3 * ratio);
}
