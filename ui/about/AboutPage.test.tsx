import { expect, it, vi } from 'vitest';
import { render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { getView, showView } from '../state/viewStore';
import { installFakeHost } from '../testing/fakeHost';
import { makeSettings, openTestProject } from '../testing/project';
import AboutPage from './AboutPage';

function renderOn(platform: string, language: 'vi' | 'en' = 'vi') {
  installFakeHost();
  vi.spyOn(navigator, 'platform', 'get').mockReturnValue(platform);
  openTestProject([], makeSettings({ language }));
  render(<AboutPage />);
}

const shortcuts = () =>
  within(screen.getByTestId('about-shortcuts'))
    .getAllByRole('listitem')
    .map((item) => item.querySelector('kbd')!.textContent);

it.each([
  [
    'Linux x86_64',
    ['Ctrl + B', 'Ctrl + I', 'Ctrl + Alt + 1', 'Ctrl + Alt + 2', 'Ctrl + Alt + 3', 'Ctrl + Z', 'Ctrl + Y', 'Ctrl + S'],
  ],
  [
    'MacIntel',
    ['Cmd + B', 'Cmd + I', 'Cmd + Alt + 1', 'Cmd + Alt + 2', 'Cmd + Alt + 3', 'Cmd + Z', 'Cmd + Shift + Z', 'Cmd + S'],
  ],
])('lists the shortcuts with the modifier of %s', (platform, keys) => {
  renderOn(platform);
  expect(shortcuts()).toEqual(keys);
  expect(screen.getByText('Làm lại thao tác (Redo)')).toBeInTheDocument();
});

it('names six technologies and its version, in the interface language, and goes back to the workspace', async () => {
  renderOn('Linux x86_64', 'en');
  expect(within(screen.getByTestId('about-tech-stack')).getAllByRole('listitem')).toHaveLength(6);
  expect(screen.getByTestId('about-version')).toHaveTextContent('Version 0.1.7');
  expect(screen.getByRole('heading', { name: 'About Vellora Desktop' })).toBeInTheDocument();
  expect(screen.getByText('Bold text')).toBeInTheDocument();
  showView('about');
  await userEvent.click(screen.getByTestId('btn-about-back-to-workspace'));
  expect(getView().view).toBe('workspace');
});
