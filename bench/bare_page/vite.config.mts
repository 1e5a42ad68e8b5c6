// The page's own build (ui/vite.config.ts: its plugins, and its root, from whose sources the
// style sheet's utilities are generated, as in vellora), with this folder's script as the entry
// and public/index.html copied beside it.
import { fileURLToPath } from 'node:url';
import page from '../../ui/vite.config.ts';

const here = (file: string) => fileURLToPath(new URL(file, import.meta.url));

export default {
  ...page,
  publicDir: here('public'),
  build: {
    ...page.build,
    rollupOptions: { input: here('main.ts'), output: { entryFileNames: 'bare.js', assetFileNames: '[name][extname]' } },
  },
};
