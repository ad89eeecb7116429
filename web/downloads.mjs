// Hands a run's file to the browser as a download; works from file:// too.

/** Offers text as a file named name of the given type. */
export function download(document, name, text, type) {
  const url = URL.createObjectURL(new Blob([text], { type }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  link.hidden = true;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}

/** A file name for the player's run: letters, digits and dashes only. */
export function fileStem(player) {
  return `demon-${String(player).replace(/[^A-Za-z0-9]+/g, '-').replace(/^-|-$/g, '') || 'run'}`;
}
