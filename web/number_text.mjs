// Numbers in the run's files as demon writes them: std::to_chars's shortest
// form, the fewest digits that read back to the same single or double, in
// fixed or scientific notation, whichever is shorter (fixed on a tie).

/** The shortest text of value that reads back to the same double, or the same single when single is true. */
export function shortestText(value, single = false) {
  if (value === 0) return Object.is(value, -0) ? '-0' : '0';
  if (!Number.isFinite(value)) return Number.isNaN(value) ? 'nan' : value < 0 ? '-inf' : 'inf';
  const sign = value < 0 ? '-' : '';
  const magnitude = Math.abs(value);
  let exponential = magnitude.toExponential();
  if (single) {
    for (let digits = 1; digits <= 9; ++digits) {
      const candidate = magnitude.toExponential(digits - 1);
      if (Math.fround(Number(candidate)) === magnitude) {
        exponential = candidate;
        break;
      }
    }
  }
  const [mantissa, exponentText] = exponential.split('e');
  const digits = mantissa.replace('.', '');
  const exponent = Number(exponentText);
  const scientific = (digits.length > 1 ? `${digits[0]}.${digits.slice(1)}` : digits) +
    `e${exponent < 0 ? '-' : '+'}${String(Math.abs(exponent)).padStart(2, '0')}`;
  let fixed;
  if (exponent >= digits.length - 1) fixed = digits + '0'.repeat(exponent - digits.length + 1);
  else if (exponent >= 0) fixed = `${digits.slice(0, exponent + 1)}.${digits.slice(exponent + 1)}`;
  else fixed = `0.${'0'.repeat(-exponent - 1)}${digits}`;
  return sign + (scientific.length < fixed.length ? scientific : fixed);
}
