import '@testing-library/jest-dom/vitest';
import { afterEach } from 'vitest';
import { cleanup } from '@testing-library/react';
import { removeFakeHost } from './fakeHost';

afterEach(() => {
  cleanup();
  removeFakeHost();
});
