import js from '@eslint/js';
import tseslint from 'typescript-eslint';
import globals from 'globals';

// Only ui/bridge/ speaks to the host (and the test fake stands in for it there).
const hostGlobalsOnlyInBridge = {
  'no-restricted-properties': [
    'error',
    { object: 'window', property: 'webkit', message: 'Talk to the host through ui/bridge.' },
    { object: 'window', property: '__VELLORA_HOST__', message: 'Use isDesktopHost() from ui/bridge.' },
    { object: 'globalThis', property: 'webkit', message: 'Talk to the host through ui/bridge.' },
  ],
  'no-restricted-globals': ['error', { name: 'webkit', message: 'Talk to the host through ui/bridge.' }],
};

export default tseslint.config(
  { ignores: ['node_modules/**', 'dist/**'] },
  js.configs.recommended,
  ...tseslint.configs.recommended,
  {
    files: ['**/*.{ts,tsx}'],
    languageOptions: { globals: globals.browser },
    rules: hostGlobalsOnlyInBridge,
  },
  {
    files: ['bridge/**', 'testing/**'],
    rules: { 'no-restricted-properties': 'off', 'no-restricted-globals': 'off' },
  },
);
