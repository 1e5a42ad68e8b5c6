// The first screen draws the interface font in five weights, each in three subsets (fonts.css).
// Asked for here, before the first layout, the faces arrive while the page builds itself; left
// to that layout, the workspace's text is drawn in the fallback font and again as each face
// arrives (font-display: swap), the last change before the editor settles. A <link> preload
// does not do it in this web view: with its document-viewer cache model the preloaded files
// are not kept, and each was fetched twice.
for (const weight of [400, 500, 600, 700, 800]) {
  // Latin, Latin Extended and Vietnamese: one letter of each subset's range.
  document.fonts.load(`${weight} 1em "Plus Jakarta Sans"`, 'Aăế').catch(() => undefined);
}
