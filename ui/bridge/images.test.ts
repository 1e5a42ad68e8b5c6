import { describe, expect, it } from 'vitest';
import { featuredImageSource } from './images';

describe('featuredImageSource', () => {
  it.each([
    [
      'https://cdn.example.vn/ảnh bìa.png?w=1&h=2',
      '/featured-image?url=https%3A%2F%2Fcdn.example.vn%2F%E1%BA%A3nh%20b%C3%ACa.png%3Fw%3D1%26h%3D2',
    ],
    ['  https://cdn.example.vn/a+b.jpg ', '/featured-image?url=https%3A%2F%2Fcdn.example.vn%2Fa%2Bb.jpg'],
    ['', ''],
    [' \t', ''],
  ])('%j is asked of our own origin as %j', (typed, source) => {
    expect(featuredImageSource(typed)).toBe(source);
  });
});
