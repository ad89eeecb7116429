// The library's report read back for people who do not read its Russian:
// the two texts M_RAB shows after the run ("ВСЕ!", then the result with the
// atom and the temperature difference), taken apart into their figures.

/** The figures of the report texts, or null while they are not both there. */
export function reportFigures(reports) {
  if (reports.length < 2) return null;
  const [done, result] = reports.slice(-2);
  const atoms = /Разность атомов\s+(-?\d+)/.exec(result);
  const temperature = /Разность температур\s+(-?[\d.,]+(?:e[-+]?\d+)?)/i.exec(result);
  if (!atoms || !temperature) return null;
  return { done: done.trim(), atoms: Number(atoms[1]), temperature: Number(temperature[1].replace(',', '.')) };
}
