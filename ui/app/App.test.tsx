import { expect, it } from 'vitest';
import { render, screen } from '@testing-library/react';
import App from './App';

it('shows the running panel of the start-up gate first', () => {
  render(<App />);
  const panel = screen.getByRole('status');
  expect(panel).toHaveTextContent('Đang mở dữ liệu…');
  expect(panel).toHaveTextContent('Vui lòng chờ trong khi ứng dụng đọc và bảo vệ bài viết đã lưu.');
  expect(screen.getByRole('heading', { name: 'Đang mở dữ liệu…' })).toBeInTheDocument();
});
