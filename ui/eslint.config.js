import js from '@eslint/js';
import tseslint from 'typescript-eslint';
import globals from 'globals';
import { createNodeResolver, importX } from 'eslint-plugin-import-x';
import eslintConfigPrettier from 'eslint-config-prettier/flat';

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

// The page's floors, from the bottom up. A module imports from its own floor or a lower one;
// the screens (one folder each) may use each other, and only the frame sits above them.
const floors = [
  ['lib'], // helpers that know nothing of Vellora: createStore, frameBatch
  ['i18n'], // the vi/en tables and the interface language
  ['bridge'], // the host: commands, events, failures' sentences
  ['components'], // dialogs, buttons, message boxes, small hooks
  ['state'], // what the screens share: the project's mirror, the view, article and backup actions
  [
    'about',
    'audit',
    'editor',
    'internalLinks',
    'library',
    'outline',
    'publish',
    'repurpose',
    'seo',
    'settings',
    'storage',
    'workspace',
  ],
  ['app'], // the frame
];

const layerRules = floors.flatMap((folders, level) => {
  const higher = floors.slice(level + 1).flat();
  if (higher.length === 0) return [];
  return [
    {
      files: folders.map((folder) => `${folder}/**/*.{ts,tsx}`),
      ignores: ['**/*.test.{ts,tsx}'],
      rules: {
        'no-restricted-imports': [
          'error',
          {
            patterns: [
              {
                group: higher.flatMap((folder) => [`../${folder}`, `../${folder}/*`]),
                message: `${folders.join(', ')} sits below ${higher.join(', ')}: move what both need down a floor.`,
              },
            ],
          },
        ],
      },
    },
  ];
});

export default tseslint.config(
  { ignores: ['node_modules/**', 'dist/**'] },
  js.configs.recommended,
  ...tseslint.configs.recommended,
  {
    files: ['**/*.{ts,tsx}'],
    languageOptions: { globals: globals.browser },
    plugins: { 'import-x': importX },
    settings: {
      'import-x/extensions': ['.ts', '.tsx', '.js'],
      'import-x/resolver-next': [createNodeResolver({ extensions: ['.ts', '.tsx', '.js'] })],
    },
    rules: { ...hostGlobalsOnlyInBridge, 'import-x/no-cycle': 'error' },
  },
  ...layerRules,
  {
    files: ['bridge/**', 'testing/**'],
    rules: { 'no-restricted-properties': 'off', 'no-restricted-globals': 'off' },
  },
  // Formatting is prettier's (.prettierrc.json): no lint rule argues with it.
  eslintConfigPrettier,
);
