import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';
import tailwindcss from '@tailwindcss/vite';

// The host embeds whatever lands in outDir (CMake passes its own --outDir), so the page
// must not rely on anything outside it: no inlined data: fonts, no CDN, no inline script.
export default defineConfig({
  root: fileURLToPath(new URL('.', import.meta.url)),
  plugins: [react(), tailwindcss()],
  build: {
    target: 'es2022',
    assetsInlineLimit: 0,
    modulePreload: { polyfill: false },
  },
  test: {
    environment: 'jsdom',
    include: ['**/*.test.{ts,tsx}'],
    exclude: ['node_modules/**', 'dist/**'],
    setupFiles: ['./testing/setup.ts'],
    restoreMocks: true,
    // A loaded two-core machine takes several seconds over a full page render with typing;
    // the default 5 s turned such runs into failures that said nothing about the page.
    testTimeout: 15_000,
  },
});
